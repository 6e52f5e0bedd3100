// What a table that passed every check may still hold by mistake: a step
// given twice in one instruction or missing below its highest, two
// instructions with one opcode, a row whose mnemonic was forgotten, a
// heading in the mnemonic column, and a header whose field list ends early
// or names more fields than a table holds.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"

// Writes a warning line on standard error for each, in line order.
// Returns the number of warnings, those left out included.
int write_warnings(const microcode_table& table, const field_catalogue& catalogue);
