// A self-checking testbench of mc_rom, in the ROM's language. It drives
// all 2048 addresses {opcode, step}, compares every field with the code
// that the table gives it there, prints the first 10 mismatches, one line
// each, then "mc_rom: 2048 addresses checked, N mismatches", and fails
// when N > 0 ($fatal(1); a failure assertion), so that the simulator's
// exit status says it.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/language.h"
#include "microcode/rom_words.h"
#include "microcode/table.h"
#include "microcode/text_out.h"

void write_testbench(const microcode_table& table, const field_catalogue& catalogue,
                     const rom_words& words, hdl_language language, text_out& out);
