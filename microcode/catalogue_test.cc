/*
 * Checks which codes a table's field values get and how many bits a field needs. The catalogue
 * tests write a table as text, read it into one shared scratch table and catalogue it without a
 * codes file, so codes follow first appearance alone. Each run overwrites the shared table and
 * catalogue, so a result must be examined before the next text is read.
 */
#include "microcode/catalogue.h"

#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The width never falls below 1, even for no values. Five values need 3 bits, since 2^2 = 4 is too
// few.
TEST(FieldWidth, SmallestPowerOfTwoThatHolds) {
  struct {
    int values;
    int width;
  } cases[] = {{0, 1},  {1, 1},  {2, 1},  {3, 2},        {4, 2},          {5, 3},
               {8, 3},  {9, 4},  {16, 4}, {17, 5},       {32, 5},         {33, 6},
               {63, 6}, {64, 6}, {65, 7}, {1 << 30, 30}, {0x7fffffff, 31}};
  for (const auto& c : cases) EXPECT_EQ(field_width(c.values), c.width) << c.values;
}

microcode_table& table = scratch_table();
field_catalogue catalogue;

// Reads `text` and catalogues its fields.
int catalogue_text(const std::string& text) {
  // -1 keeps a table that could not be read apart from build_catalogue's own 0 and 1.
  if (read_table_text(text) != 0) return -1;
  return build_catalogue(table, find_fields(table), nullptr, catalogue);
}

const std::string LEAD = "i,m,00,2,,,,,,,,,,0,";  // columns 0 to 13 of a row

TEST(BuildCatalogue, CodesInOrderOfFirstAppearance) {
  ASSERT_EQ(catalogue_text(",,,,,,,,,,,,,,ALU,BUS\n"
                           ",,,,,,,,,,,,,,alu,x\n" +
                           LEAD + "add,x\n" + LEAD + "Alu\n" + LEAD + "sub,y\n"),
            0);
  ASSERT_EQ(catalogue.field_count, 2);
  EXPECT_STREQ(field_name(table, 0), "ALU");
  const field_values& alu = catalogue.fields[0];
  ASSERT_EQ(alu.value_count, 3);
  EXPECT_EQ(alu.values[0], "ALU");
  EXPECT_EQ(alu.values[1], "ADD");
  EXPECT_EQ(alu.values[2], "SUB");
  // Rows count from the header as 0, so row 3 is the Alu line: it finds code 0 again despite its
  // case, and its missing BUS cell reads as empty.
  EXPECT_EQ(row_value(alu, 3), "ALU");
  EXPECT_EQ(row_value(alu, 4), "SUB");
  EXPECT_EQ(row_value(catalogue.fields[1], 3), "");
  EXPECT_EQ(field_width(alu.value_count), 2);
  EXPECT_EQ(catalogue.fields[1].value_count, 2);
}

// Values that share their start or their end, or differ only in length,
// are told apart.
TEST(BuildCatalogue, NearValuesAreDistinct) {
  const char* values[] = {"LOAD_A", "LOAD_B", "LOAD_AB", "XLOAD_A", "LOAD_", "L", "LOAD_A"};
  std::string text = ",,,,,,,,,,,,,,F\n,,,,,,,,,,,,,,D\n";
  for (const char* value : values) text += LEAD + value + "\n";
  ASSERT_EQ(catalogue_text(text), 0);
  const field_values& field = catalogue.fields[0];
  ASSERT_EQ(field.value_count, 7);
  for (int k = 1; k < 7; ++k) EXPECT_EQ(field.values[k], values[k - 1]);
  EXPECT_EQ(field.row_codes[8], 2);  // the last row: LOAD_A's code again
}

TEST(BuildCatalogue, AtMostThirtyTwoFields) {
  // Thirteen commas here and the one that leads each added cell put F0 in column 14.
  std::string header = ",,,,,,,,,,,,,", defaults = ",,,,,,,,,,,,,";
  for (int i = 0; i < 40; ++i) {
    char cell[8];
    std::snprintf(cell, sizeof cell, ",F%d", i);
    header += cell;
    defaults += ",D";
  }
  ASSERT_EQ(catalogue_text(header + "\n" + defaults + "\n"), 0);
  EXPECT_EQ(catalogue.field_count, MAXFIELDS);
  EXPECT_STREQ(field_name(table, MAXFIELDS - 1), "F31");
}

// A table whose one field takes `distinct` values: D and V1 onward.
std::string table_with_values(int distinct) {
  std::string text = ",,,,,,,,,,,,,,F\n,,,,,,,,,,,,,,D\n";
  // Counting from 1 leaves room for the default: 63 gives D and V1 to V62.
  for (int i = 1; i < distinct; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "I%d,M,%02X,2,,,,,,,,,,0,v%d\n", i, i, i);
    text += row;
  }
  return text;
}

TEST(BuildCatalogue, SixtyThreeValuesAtMost) {
  ASSERT_EQ(catalogue_text(table_with_values(63)), 0);
  EXPECT_EQ(catalogue.fields[0].value_count, 63);
  EXPECT_EQ(field_width(catalogue.fields[0].value_count), 6);

  testing::internal::CaptureStdout();
  // The 64th value, V63, still finds a free code, but it brings used_count to MAXCELLS, which is
  // refused.
  EXPECT_EQ(catalogue_text(table_with_values(64)), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:  gen_unique() MAXCELLS\n");
}

}  // namespace
