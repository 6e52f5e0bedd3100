// The checks that a table must pass before any Verilog is written: that its
// field names, defaults and rows can be written as the control ROM and its
// summary say them. Each returns 0, or 1 after printing the message of the
// first fault, naming its line.
#pragma once

// The header row: its separator, and each field name a Verilog identifier
// that is used once and is no ROM instance name. Finds the fields.
int check_header();

// After gen_unique: every field has values and a default, every value can
// follow NAME_MC_, every row of an instruction has a step that is a number
// (0 to 7 where it sets a field) and an opcode, and the summary's cells fit.
int check_rows();
