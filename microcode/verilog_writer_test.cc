#include "microcode/verilog_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseOpcode, FirstTwoHexadecimalDigits) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"A9", 0xA9},   {"$A9", 0xA9},   {"a9", 0xA9},    {"$a9", 0xA9},
      {"00", 0x00},   {"FF", 0xFF},    {"  $0d", 0x0D}, {"#$4C", 0x4C},
      {"A9B", 0xA9},  {"$G12", 0x12},  {"ZZ09", 0x09},  {"0X1F", -1},
      {"A", -1},      {"$9", -1},      {"9 1", -1},     {"", -1},
      {"XYZ", -1},    {"$", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_opcode(c.text), c.value) << c.text;
  EXPECT_EQ(parse_opcode(nullptr), -1);
}

}  // namespace
