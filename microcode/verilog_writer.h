// The control ROM as Verilog: the top-level module mc_rom and one ROM module
// per control field.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"
#include "microcode/text_out.h"

// Writes mc_rom and the field modules of the checked table and its
// catalogue through `out`, and hands the text to out's stream.
void write_verilog(const microcode_table& table, const field_catalogue& catalogue, text_out& out);
