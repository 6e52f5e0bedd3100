// The opcode summary of a control ROM that kelbro_verilog wrote, in Verilog
// or VHDL: the comment lines after the heading "//--,Neumonic," (or
// "--,Neumonic,"), one per instruction: mnemonic, addressing mode (quoted,
// a doubled quote inside), opcode ($HH or HH), the reference processor's
// clocks, this core's clocks, flags. vistal reads nothing else of the ROM.
#pragma once

#include "common/line_reader.h"
#include "opstats/count.h"

#include <cstddef>

constexpr std::size_t SUMMARY_LINE_SIZE = 4096;
constexpr std::size_t SUMMARY_CELL_SIZE = 512;  // a cell of a table line of 511 characters
constexpr int SUMMARY_CELLS = 6;                // the flags, the last, may hold commas

struct instruction_facts {
  bool present;  // the microcode has an instruction for the opcode
  int clocks;    // this core's clocks
  char mnemonic[SUMMARY_CELL_SIZE];
  char mode[SUMMARY_CELL_SIZE];
};

struct microcode_summary {
  const char* path;
  int instruction_count;
  instruction_facts opcodes[OPCODE_COUNT];  // where two lines give one opcode, the first
  line_reader reader;
  char line[SUMMARY_LINE_SIZE];
  char skipped[SUMMARY_LINE_SIZE];               // the rest of a longer line
  char cells[SUMMARY_CELLS][SUMMARY_CELL_SIZE];  // of the line being read
};

// Reads the summary of the ROM at `path`. Returns 0, or 1 after the
// message of a file that cannot be read, has no summary or holds a summary
// line that is none.
int read_microcode_summary(const char* path, microcode_summary& summary);
