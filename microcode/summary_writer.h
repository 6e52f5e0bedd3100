// The opcode summary: one comma-separated comment line per instruction.
#pragma once

#include <cstdio>

void write_summary(std::FILE* out);
