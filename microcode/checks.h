// The checks that a table must pass before any Verilog is written: that its
// field names, defaults and rows can be written as the control ROM and its
// summary say them. Each returns 0, or 1 after printing the message of the
// first fault, naming its line.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"

// The header row: its separator, and each of its `field_count` field names
// a Verilog identifier that is used once and is no ROM instance name.
int check_header(const microcode_table& table, int field_count);

// Every field has values and a default, every value can follow NAME_MC_,
// every row of an instruction has a step that is a number (0 to 7 where it
// sets a field) and an opcode, and the summary's cells fit. Fills the
// catalogue's plan with what it found of each row.
int check_rows(const microcode_table& table, field_catalogue& catalogue);

// Reads the table file at `path`, finds its `field_count` fields and checks
// its header.
int load_table_header(const char* path, microcode_table& table, int* field_count);

// Builds the table's catalogue, with the codes that a codes file pins
// (`pins`, null when there is none), and checks its rows.
int load_table_rows(const microcode_table& table, int field_count, const pinned_codes* pins,
                    field_catalogue& catalogue);

// Both, for a table without a codes file.
int load_table(const char* path, microcode_table& table, field_catalogue& catalogue);
