#include "microcode/catalogue.h"

#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(FieldWidth, SmallestPowerOfTwoThatHolds) {
  struct {
    int values;
    int width;
  } cases[] = {{0, 1},  {1, 1},  {2, 1},  {3, 2},        {4, 2},          {5, 3},
               {8, 3},  {9, 4},  {16, 4}, {17, 5},       {32, 5},         {33, 6},
               {63, 6}, {64, 6}, {65, 7}, {1 << 30, 30}, {0x7fffffff, 31}};
  for (const auto& c : cases) EXPECT_EQ(field_width(c.values), c.width) << c.values;
}

const std::string LEAD = "i,m,00,2,,,,,,,,,,0,";  // columns 0 to 13 of a row

TEST(GenUnique, CodesInOrderOfFirstAppearance) {
  ASSERT_EQ(read_table_text(",,,,,,,,,,,,,,ALU,BUS\n"
                            ",,,,,,,,,,,,,,alu,x\n" +
                            LEAD + "add,x\n" + LEAD + "Alu\n" + LEAD + "sub,y\n"),
            0);
  ASSERT_EQ(gen_unique(), 0);
  ASSERT_EQ(field_count, 2);
  EXPECT_STREQ(field_name(0), "ALU");
  ASSERT_EQ(catalogue[0].value_count, 3);
  EXPECT_STREQ(catalogue[0].values[0], "ALU");
  EXPECT_STREQ(catalogue[0].values[1], "ADD");
  EXPECT_STREQ(catalogue[0].values[2], "SUB");
  EXPECT_EQ(field_width(catalogue[0].value_count), 2);
  EXPECT_EQ(catalogue[1].value_count, 2);
}

TEST(GenUnique, SecondRunStartsClean) {
  ASSERT_EQ(read_table_text(",,,,,,,,,,,,,,A,B,C\n,,,,,,,,,,,,,,X,Y,Z\n"), 0);
  ASSERT_EQ(gen_unique(), 0);
  ASSERT_EQ(field_count, 3);
  ASSERT_EQ(read_table_text(",,,,,,,,,,,,,,A\n,,,,,,,,,,,,,,X\n"), 0);
  ASSERT_EQ(gen_unique(), 0);
  EXPECT_EQ(field_count, 1);
  EXPECT_EQ(catalogue[0].value_count, 1);
  ASSERT_EQ(read_table_text(""), 0);
  ASSERT_EQ(gen_unique(), 0);
  EXPECT_EQ(field_count, 0);
}

TEST(GenUnique, AtMostThirtyTwoFields) {
  std::string header = ",,,,,,,,,,,,,", defaults = ",,,,,,,,,,,,,";
  for (int i = 0; i < 40; ++i) {
    char cell[8];
    std::snprintf(cell, sizeof cell, ",F%d", i);
    header += cell;
    defaults += ",D";
  }
  ASSERT_EQ(read_table_text(header + "\n" + defaults + "\n"), 0);
  ASSERT_EQ(gen_unique(), 0);
  EXPECT_EQ(field_count, MAXFIELDS);
  EXPECT_STREQ(field_name(MAXFIELDS - 1), "F31");
}

// A table whose one field takes `distinct` values: D and V1 onward.
std::string table_with_values(int distinct) {
  std::string text = ",,,,,,,,,,,,,,F\n,,,,,,,,,,,,,,D\n";
  for (int i = 1; i < distinct; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "I%d,M,%02X,2,,,,,,,,,,0,v%d\n", i, i, i);
    text += row;
  }
  return text;
}

TEST(GenUnique, SixtyThreeValuesAtMost) {
  ASSERT_EQ(read_table_text(table_with_values(63)), 0);
  ASSERT_EQ(gen_unique(), 0);
  EXPECT_EQ(catalogue[0].value_count, 63);
  EXPECT_EQ(field_width(catalogue[0].value_count), 6);

  ASSERT_EQ(read_table_text(table_with_values(64)), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gen_unique(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:  gen_unique() MAXCELLS\n");
}

}  // namespace
