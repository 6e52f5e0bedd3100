// The control ROM as Verilog: the top-level module mc_rom and one ROM module
// per control field.
#pragma once

#include <cstdio>

// Writes mc_rom and the field modules for the table and catalogue that
// read_table and gen_unique built.
void write_verilog(std::FILE* out);
