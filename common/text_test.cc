/*
 * Runs tables of inputs and expected results through three of the text helpers: binary digits,
 * trimming and number prefixes. Each loop prints the failing input, so a new case needs only a new
 * row.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

TEST(ToBinary, DigitsMostSignificantFirst) {
  struct Case {
    std::uint32_t value;
    int bits;
    const char* digits;
  } cases[] = {
      {0, 1, "0"},
      {1, 1, "1"},
      {2, 1, "0"},  // only the low bits are written
      {5, 3, "101"},
      {0x549, 11, "10101001001"},
      {0xA9 * 8 | 2, 11, "10101001010"},
      {0x12345678, 32, "00010010001101000101011001111000"},
      {0xFFFFFFFF, 32, "11111111111111111111111111111111"},
      {0x80000000, 32, "10000000000000000000000000000000"},
      {0x1F, 4, "1111"},
  };
  for (const Case& c : cases) {
    // Room for 32 digits, the terminating zero and one guard byte.
    char out[BINARY_DIGITS_MAX + 2];
    // The guard sits just behind the terminating zero, at index 33 for 32 bits, and must survive
    // the call.
    out[c.bits + 1] = '#';
    to_binary(c.value, c.bits, out);
    EXPECT_EQ(std::string(out), c.digits) << c.value << " in " << c.bits;
    EXPECT_EQ(out[c.bits + 1], '#') << "wrote past the terminating zero";
  }
}

TEST(TrimTrailing, RemovesOnlyTrailingWhiteSpace) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"abc \t\r\n", "abc"},
      {"  abc  ", "  abc"},
      {" \t\v\f\r\n", ""},
      {"a b", "a b"},
      {"x\xA0", "x\xA0"},  // bytes from 128 up are not white space
  };
  for (const Case& c : cases) {
    char buffer[32];
    // trim_trailing writes into its argument, and a string literal must not be modified, so each
    // input is copied first. Inputs must stay under 32 bytes or the copy is cut.
    std::snprintf(buffer, sizeof buffer, "%s", c.in);
    trim_trailing(buffer);
    EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
  }
}

TEST(DecimalPrefix, AtoiWithoutOverflow) {
  // Values are clamped but digits are not skipped: "99999999999" yields 2147483647 while its end
  // is still 11. "- 1" yields 0 with end 0, because a space after the sign means there is no
  // number. The end counts leading white space and the sign, so "  42x" gives 4.
  struct Case {
    const char* text;
    long long value;
    int digits_end;  // where *end points, from the text's start
  } cases[] = {
      {"", 0, 0},
      {"x1", 0, 0},
      {"-", 0, 0},
      {"- 1", 0, 0},
      {"7", 7, 1},
      {"  42x", 42, 4},
      {"\t+8", 8, 3},
      {"-16 17", -16, 3},
      {"007", 7, 3},
      {"2147483646", 2147483646, 10},
      {"2147483647", 2147483647, 10},
      {"99999999999", 2147483647, 11},
      {"2147483648", 2147483647, 10},
      {"-2147483648", -2147483647 - 1, 11},
      {"-99999999999999999999", -2147483647 - 1, 21},
  };
  for (const Case& c : cases) {
    // Starts as null, so a call that failed to set it could not pass by keeping the previous
    // case's pointer.
    const char* end = nullptr;
    EXPECT_EQ(decimal_prefix(c.text, 2147483647, &end), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.digits_end) << c.text;
  }
}
