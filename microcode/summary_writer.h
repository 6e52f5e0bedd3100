// The opcode summary: one comma-separated comment line per instruction.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/language.h"
#include "microcode/table.h"

#include <cstdio>

void write_summary(const microcode_table& table, const field_catalogue& catalogue,
                   hdl_language language, std::FILE* out);
