// Scratch files for the unit tests of the ROM template filler.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// A path in the working folder (the build folder under CTest) that no other
// test uses, so that tests running side by side keep apart.
inline std::string scratch_path(const char* name) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // The process too: CTest runs the suite shuffled beside each test alone.
  std::string unique = std::string(test->test_suite_name()) + "." + test->name() + "." +
                       std::to_string(getpid()) + "-" + name;
  return (std::filesystem::current_path() / unique).string();
}

inline std::string read_all(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) != 0) text.append(block, got);
  return text;
}
