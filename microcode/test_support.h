// Helpers for the unit tests: reading a table held in memory.
#pragma once

#include "microcode/table.h"

#include <cstdio>
#include <string>

// The table the tests read into; too large for the stack.
inline microcode_table& scratch_table() {
  static microcode_table table;
  return table;
}

// Reads `text` as a table file into scratch_table().
inline int read_table_text(const std::string& text) {
  std::string copy = text;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  if (file == nullptr) return -1;
  int result = read_table_file(file, "table.csv", scratch_table());
  std::fclose(file);
  return result;
}
