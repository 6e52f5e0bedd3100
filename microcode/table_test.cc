#include "microcode/table.h"

#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every cell split_cell yields for `line`, in order.
std::vector<std::string> split_all(const std::string& line) {
  static char buffer[LINE_SIZE];
  std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
  std::vector<std::string> cells;
  for (char* cell = split_cell(buffer); cell != nullptr; cell = split_cell(nullptr))
    cells.push_back(cell);
  return cells;
}

using cells = std::vector<std::string>;

TEST(SplitCell, QuoteAndCommaRules) {
  struct {
    const char* line;
    cells expected;
  } cases[] = {
      {"a,b,", {"A", "B", ""}},
      {"a,b", {"A", "B"}},
      {"", {""}},
      {",", {"", ""}},
      {"x,\"(ind),y\"", {"X", "(IND),Y", ""}},
      {"x,\"(ind),y\",z", {"X", "(IND),Y", "Z"}},
      {"x,\"ab\"cd,ef", {"X", "AB", "CD", "EF"}},
      {"x,\"q\",", {"X", "Q"}},
      {"x,\"q\"", {"X", "Q", ""}},
      {"\"a\" ,b", {"A", "", "B"}},
      {"\"a\"\"b\"", {"A", "B", ""}},
      {"x,\"abc,def", {"X", "ABC,DEF"}},
      {"\"", {""}},
      {"\"\",x", {"", "X"}},
      {"a,b\"c,d", {"A", "B\"C", "D"}},
      {"  a ,\tb\t,c\r", {"  A", "\tB", "C"}},
      {" \"a\",b", {" \"A\"", "B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_all(c.line), c.expected) << c.line;
}

TEST(SplitCell, ExhaustedLineStaysExhausted) {
  char line[] = "a";
  ASSERT_STREQ(split_cell(line), "A");
  EXPECT_EQ(split_cell(nullptr), nullptr);
  EXPECT_EQ(split_cell(nullptr), nullptr);
}

TEST(NormalizeText, UpperCaseAndTrailingTrim) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"abc", "ABC"},
      {"Ab c \r\n", "AB C"},
      {" \t\v\f\r\n", ""},
      {"  x", "  X"},
      {"a\tb\t", "A\tB"},
      {"z{`@", "Z{`@"},
      {"\xe9t\xe9", "\xe9T\xe9"},  // bytes from 128 up are left alone
  };
  for (const auto& c : cases) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s", c.in);
    EXPECT_STREQ(normalize_text(buffer), c.out) << '"' << c.in << '"';
  }
}

TEST(ReadTable, CellPresenceByColumn) {
  ASSERT_EQ(read_table_text("a,,,,,,,,,,,,,,,x,\n"), 0);
  ASSERT_EQ(table.row_count, 1);
  for (int i = 1; i <= 13; ++i) EXPECT_STREQ(table_cell(0, i), "") << i;
  EXPECT_EQ(table_cell(0, 14), nullptr);
  EXPECT_STREQ(table_cell(0, 15), "X");
  EXPECT_EQ(table_cell(0, 16), nullptr);  // the empty cell after the comma
  EXPECT_EQ(table_cell(0, 17), nullptr);
}

TEST(ReadTable, TextAfterTheLastColumnIsIgnored) {
  std::string line;
  for (int i = 0; i < 70; ++i) {
    char cell[8];
    std::snprintf(cell, sizeof cell, "c%d,", i);
    line += cell;
  }
  ASSERT_EQ(read_table_text(line + "\n"), 0);
  EXPECT_STREQ(table_cell(0, 63), "C63");
}

TEST(ReadTable, EndRowAndRowCount) {
  struct {
    const char* text;
    int rows;
  } cases[] = {
      {"", 0},
      {"a\nb\nc", 3},
      {"a\nend\nb\n", 1},
      {"a\nEnd,x\nb\n", 1},
      {"a\n\"end\"\nb\n", 1},
      {"a\n END\nb\n", 3},
      {"a\nendx\nb\n", 3},
      {"a\n\n\nb\n", 4},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(read_table_text(c.text), 0) << c.text;
    EXPECT_EQ(table.row_count, c.rows) << c.text;
  }
}

TEST(ReadTable, LongLinesContinueAsRows) {
  std::string exact(511, 'a');
  ASSERT_EQ(read_table_text(exact + "\nb\n"), 0);
  ASSERT_EQ(table.row_count, 3);
  EXPECT_EQ(std::string(table_cell(0, 0)), std::string(511, 'A'));
  EXPECT_STREQ(table_cell(1, 0), "");
  EXPECT_EQ(table_cell(1, 1), nullptr);
  EXPECT_STREQ(table_cell(2, 0), "B");

  std::string fits(510, 'a');
  ASSERT_EQ(read_table_text(fits + "\nb\n"), 0);
  EXPECT_EQ(table.row_count, 2);

  ASSERT_EQ(read_table_text(std::string(600, 'x') + "\n"), 0);
  ASSERT_EQ(table.row_count, 2);
  EXPECT_EQ(std::string(table_cell(1, 0)), std::string(89, 'X'));
}

std::string rows(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "r%d\n", i);
    text += line;
  }
  return text;
}

TEST(ReadTable, AtMostMaxRows) {
  ASSERT_EQ(read_table_text(rows(MAXROWS)), 0);
  EXPECT_EQ(table.row_count, MAXROWS);
  ASSERT_EQ(read_table_text(rows(MAXROWS) + "end\nmore\n"), 0);
  EXPECT_EQ(table.row_count, MAXROWS);

  testing::internal::CaptureStdout();
  EXPECT_EQ(read_table_text(rows(MAXROWS + 1)), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error:  line 2049: the table has more than 2048 rows.\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_table_text(rows(MAXROWS) + "\n"), 1);
  testing::internal::GetCapturedStdout();
}

TEST(ReadTable, SecondReadStartsClean) {
  ASSERT_EQ(read_table_text("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q\nx,y\n"), 0);
  ASSERT_EQ(read_table_text("z\n"), 0);
  EXPECT_EQ(table.row_count, 1);
  EXPECT_STREQ(table_cell(0, 0), "Z");
  for (int i = 1; i < MAXCOLUMNS; ++i) EXPECT_EQ(table_cell(0, i), nullptr) << i;
}

TEST(ReadTable, MissingFile) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_table("/nonexistent/table.csv"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file.\n");
  EXPECT_EQ(table.row_count, 0);
}

}  // namespace
