/*
 * Pins how cell text becomes an opcode or a step number, by running parse_opcode and parse_step
 * over inputs paired with their expected results.
 */
#include "microcode/verilog_writer.h"

#include <gtest/gtest.h>

namespace {

// The two digits must be adjacent: "$G12" skips to 12, but "0X1F" and "9 1" fail because a
// non-digit follows the first digit found.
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

// Text without a leading number gives 0, and values too large clamp to STEP_LIMIT with their sign.
TEST(ParseStep, DecimalPrefixLikeAtoi) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},     {"0", 0},      {"7", 7},      {" 3", 3},       {"\t+2", 2},
      {"1x", 1},   {"1 2", 1},    {"x1", 0},     {"-1", -1},      {"- 1", 0},
      {"08", 8},   {"007", 7},    {"99999999999999999999", STEP_LIMIT},
      {"-99999999999999999999", -STEP_LIMIT},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_step(c.text), c.value) << c.text;
}

}  // namespace
