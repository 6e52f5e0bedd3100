// The opcode summary: one comma-separated comment line per instruction.
#pragma once

#include <cstdio>

// Room for the flags text of an instruction, terminating zero included;
// gen_unique refuses longer flags cells.
constexpr int FLAGS_SIZE = 160;

void write_summary(std::FILE* out);
