/*
 * Checks the ASCII character rules at their edges, where a wrong bound or a locale-dependent
 * library call would show. One test runs a table of characters through the five class predicates;
 * the other calls the case mapping, hex value and keyword comparison directly. The tests share no
 * state, so their order does not matter.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(Ascii, CharacterClasses) {
  // The characters next to each range are here to catch bounds off by one: '/' and ':' around the
  // digits, '@' and '[' around A-Z, '`' and '{' around a-z.
  struct Case {
    char c;
    bool white, letter, digit, hex, identifier;
  } cases[] = {
      {' ', true, false, false, false, false},     {'\t', true, false, false, false, false},
      {'\n', true, false, false, false, false},    {'\v', true, false, false, false, false},
      {'\f', true, false, false, false, false},    {'\r', true, false, false, false, false},
      {'\0', false, false, false, false, false},   {'\x1C', false, false, false, false, false},
      {'\x85', false, false, false, false, false}, {'\xA0', false, false, false, false, false},
      {'\xE9', false, false, false, false, false}, {'a', false, true, false, true, true},
      {'F', false, true, false, true, true},       {'g', false, true, false, false, true},
      {'Z', false, true, false, false, true},      {'0', false, false, true, true, true},
      {'9', false, false, true, true, true},       {'_', false, false, false, false, true},
      {'$', false, false, false, false, true},     {'@', false, false, false, false, false},
      {'[', false, false, false, false, false},    {'`', false, false, false, false, false},
      {'{', false, false, false, false, false},    {'/', false, false, false, false, false},
      {':', false, false, false, false, false},    {'+', false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The character is streamed as a number because some cases are unprintable; where char is
    // signed, '\x85' shows as -123.
    EXPECT_EQ(is_white(c.c), c.white) << int(c.c);
    EXPECT_EQ(is_letter(c.c), c.letter) << int(c.c);
    EXPECT_EQ(is_digit(c.c), c.digit) << int(c.c);
    EXPECT_EQ(is_hex_digit(c.c), c.hex) << int(c.c);
    EXPECT_EQ(is_identifier_char(c.c), c.identifier) << int(c.c);
  }
}

TEST(Ascii, CaseMappingAndHexValues) {
  EXPECT_EQ(to_upper('a'), 'A');
  EXPECT_EQ(to_upper('z'), 'Z');
  EXPECT_EQ(to_upper('A'), 'A');
  EXPECT_EQ(to_upper('{'), '{');
  EXPECT_EQ(to_upper('\xE9'), '\xE9');  // bytes from 128 up are never mapped
  EXPECT_EQ(to_lower('Q'), 'q');
  EXPECT_EQ(to_lower('@'), '@');
  EXPECT_EQ(to_lower('\xC9'), '\xC9');
  EXPECT_EQ(hex_value('0'), 0);
  EXPECT_EQ(hex_value('9'), 9);
  // Lower case is raised first: 'a' becomes 'A', and 'A' - 'A' + 10 gives 10.
  EXPECT_EQ(hex_value('a'), 10);
  EXPECT_EQ(hex_value('F'), 15);
  EXPECT_TRUE(equal_ignoring_case("--Start_Of_ROM", "--start_of_rom"));
  EXPECT_TRUE(equal_ignoring_case("std_logic", "STD_LOGIC"));
  // Only the length check (9 against 16) rejects this pair, as the first is a prefix of the
  // second.
  EXPECT_FALSE(equal_ignoring_case("std_logic", "std_logic_vector"));
  // These bytes differ by 0x20, just as 'A' and 'a' do, so folding by that bit alone would wrongly
  // match them.
  EXPECT_FALSE(equal_ignoring_case("\xC9", "\xE9"));  // no case beyond ASCII
  EXPECT_FALSE(equal_ignoring_case("[", "{"));        // 0x5B and 0x7B are no letters
}

}  // namespace
