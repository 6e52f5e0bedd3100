// One run of kelbro_verilog: every input read and checked (the codes file
// first, the notice, the table with the codes beside it), then the ROM in
// Verilog or VHDL on standard output and, once that is complete, the codes
// file and the testbench.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/codes.h"
#include "microcode/framing.h"
#include "microcode/options.h"
#include "microcode/rom_words.h"
#include "microcode/table.h"
#include "microcode/text_out.h"

// What a run works in: too large for a stack, owned by main.
struct kelbro_run {
  notice_text notice;
  code_pins codes;
  microcode_table table;
  field_catalogue catalogue;
  rom_words words;        // for the testbench
  replacement testbench;  // with --testbench
  text_out text;          // the ROM's text, then the testbench's
};

// Does the run. Returns the exit status.
int run_kelbro(const kelbro_options& options, kelbro_run& run);
