// One run of kelbro_verilog: every input read and checked (the codes file
// first, the notice, the table with the codes beside it), then the Verilog
// on standard output and, once that is complete, the codes file.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/codes.h"
#include "microcode/framing.h"
#include "microcode/options.h"
#include "microcode/table.h"
#include "microcode/text_out.h"

// What a run works in: too large for a stack, owned by main.
struct kelbro_run {
  notice_text notice;
  code_pins codes;
  microcode_table table;
  field_catalogue catalogue;
  text_out verilog;
};

// Does the run. Returns the exit status.
int run_kelbro(const kelbro_options& options, kelbro_run& run);
