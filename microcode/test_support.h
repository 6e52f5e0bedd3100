// Helpers for the unit tests: reading a table held in memory.
#pragma once

#include "microcode/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// Writes `text` to a file of the working folder that no other test uses,
// and returns its path.
inline std::string table_file_holding(const std::string& text) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // The process too: CTest runs the suite shuffled beside each test alone.
  std::string path =
      (std::filesystem::current_path() / (std::string(test->test_suite_name()) + "." +
                                          test->name() + "." + std::to_string(getpid()) + ".csv"))
          .string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A row of a table: its first cells (columns 0 to 3), its step (column 13)
// and the field values from column 14 on.
inline std::string table_row_text(const std::string& lead, const std::string& step,
                                  const std::string& values) {
  return lead + ",,,,,,,,,," + step + "," + values + "\n";
}
