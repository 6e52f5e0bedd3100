// Helpers for the unit tests: reading a table held in memory.
#pragma once

#include "microcode/table.h"

#include <cstdio>
#include <string>

// Reads `text` as a table file through read_table_file.
inline int read_table_text(const std::string& text) {
  std::string copy = text;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  if (file == nullptr) return -1;
  int result = read_table_file(file, "table.csv");
  std::fclose(file);
  return result;
}
