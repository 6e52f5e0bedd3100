// The control ROM as Verilog: the top-level module mc_rom and one ROM module
// per control field.
#pragma once

#include <cstdio>

// Writes mc_rom and the field modules for the table and catalogue that
// read_table and gen_unique built.
void write_verilog(std::FILE* out);

// The opcode of an opcode cell: its first hexadecimal digit and the digit
// right after it, so "$A9" and "A9" give 169. Returns -1 when there is no
// such pair (null, no hexadecimal digit, or a single one).
int parse_opcode(const char* text);

// The step of a step cell as atoi reads it: leading white space, a sign and
// decimal digits; no digits give 0. Magnitudes beyond STEP_LIMIT read as
// STEP_LIMIT, so that no text can overflow.
constexpr int STEP_LIMIT = 1000000;
int parse_step(const char* text);
