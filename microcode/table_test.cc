#include "microcode/table.h"

#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const microcode_table& table = scratch_table();

using cells = std::vector<std::string>;

// The cells of a short line read as a one-row table: columns 0 to 13 are
// stored even when empty, so they end at the first absent one.
cells cells_of(const std::string& line) {
  if (read_table_text(line + "\n") != 0) return {"not read"};
  cells found;
  for (int i = 0; i < COL_FIRST_FIELD && find_cell(table, 0, i) != nullptr; ++i)
    found.push_back(find_cell(table, 0, i));
  return found;
}

TEST(ReadTable, QuoteAndCommaRules) {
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
      // A doubled quote inside a quoted cell is one quote.
      {"\"a\"\"b\"", {"A\"B", ""}},
      {"x,\"say \"\"hi\"\"\",y", {"X", "SAY \"HI\"", "Y"}},
      {"\"\"\"\"", {"\"", ""}},
      {"\"\"\"\"\"\",z", {"\"\"", "Z"}},
      {"a\"\"b,c", {"A\"\"B", "C"}},  // not at the start of a cell: ordinary text
      {"\"\",x", {"", "X"}},
      {"a,b\"c,d", {"A", "B\"C", "D"}},
      {"  a ,\tb\t,c\r", {"  A", "\tB", "C"}},
      {" \"a\",b", {" \"A\"", "B"}},
      // Letters are read as upper case, only ASCII ones; white space at a
      // cell's end goes.
      {"Ab c \v\f", {"AB C"}},
      {"a\tb\t", {"A\tB"}},
      {"z{`@,\xe9t\xe9", {"Z{`@", "\xe9T\xe9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(cells_of(c.line), c.expected) << c.line;
}

TEST(ReadTable, CellPresenceByColumn) {
  ASSERT_EQ(read_table_text("a,,,,,,,,,,,,,,,x,\n"), 0);
  ASSERT_EQ(table.row_count, 1);
  for (int i = 1; i <= 13; ++i) EXPECT_STREQ(find_cell(table, 0, i), "") << i;
  EXPECT_EQ(find_cell(table, 0, 14), nullptr);
  EXPECT_STREQ(find_cell(table, 0, 15), "X");
  EXPECT_EQ(find_cell(table, 0, 16), nullptr);  // the empty cell after the comma
  EXPECT_EQ(find_cell(table, 0, 17), nullptr);
}

TEST(ReadTable, TextAfterTheLastColumnIsIgnored) {
  std::string line;
  for (int i = 0; i < 70; ++i) {
    char cell[8];
    std::snprintf(cell, sizeof cell, "c%d,", i);
    line += cell;
  }
  ASSERT_EQ(read_table_text(line + "\n"), 0);
  EXPECT_STREQ(find_cell(table, 0, 63), "C63");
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

struct read_result {
  int status;
  std::string message;
};

read_result read_capturing(const std::string& text) {
  testing::internal::CaptureStdout();
  int status = read_table_text(text);
  return {status, testing::internal::GetCapturedStdout()};
}

TEST(ReadTable, QuotedCellThatDoesNotEndOnItsLine) {
  struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"x,\"abc\n",
       "Error:  line 1, column 1: a quoted cell does not end on its line "
       "(a line break inside a cell?).\n"},
      {"a\n,,,,\"two\nlines\",x\n",
       "Error:  line 2, column 4: a quoted cell does not end on its "
       "line (a line break inside a cell?).\n"},
      {"\"end\n",
       "Error:  line 1, column 0: a quoted cell does not end on its line "
       "(a line break inside a cell?).\n"},
      {"\"\n",
       "Error:  line 1, column 0: a quoted cell does not end on its line "
       "(a line break inside a cell?).\n"},
  };
  for (const auto& c : cases) {
    read_result r = read_capturing(c.text);
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
  }
}

TEST(ReadTable, LongLinesLoseTheirEmptyCellsOrAreRefused) {
  auto refused = [](std::size_t length) {
    return "Error:  line 2: the line is " + std::to_string(length) +
           " characters long, more than 511.\n";
  };
  std::string commas(600, ',');
  std::string quoted_empty;
  for (int i = 0; i < 300; ++i) quoted_empty += ",\"\"  ";
  struct {
    std::string line;  // the second line of the table, without its line feed
    std::string message;
  } cases[] = {
      {std::string(510, 'a'), ""},
      {std::string(511, 'a'), refused(512)},
      {"a" + commas, ""},
      {"a" + quoted_empty, ""},
      {"a,\"\"\"\"" + commas, ""},  // a cell holding a quote is not empty
      {"a," + std::string(520, ' ') + ",x", refused(525)},
      {std::string(505, 'b') + ",\"\"x" + commas, ""},  // "" followed by x is no empty cell
      {std::string(505, 'b') + std::string(10, ',') + "x" + commas, refused(1117)},
  };
  for (const auto& c : cases) {
    read_result r = read_capturing("h\n" + c.line + "\n");
    EXPECT_EQ(r.message, c.message) << c.line.substr(0, 40);
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 1);
    if (r.status == 0) {
      EXPECT_EQ(table.row_count, 2) << c.line.substr(0, 40);
    }
  }
  ASSERT_EQ(read_capturing("h\na,\"\"\"\"" + commas + "\n").status, 0);
  EXPECT_STREQ(find_cell(table, 1, 1), "\"");
}

TEST(ReadTable, ZeroByteInALine) {
  read_result r = read_capturing(std::string("a\nb\0c\n", 6));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Error:  line 2: the line holds a zero byte.\n");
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
  EXPECT_STREQ(find_cell(table, 0, 0), "Z");
  for (int i = 1; i < MAXCOLUMNS; ++i) EXPECT_EQ(find_cell(table, 0, i), nullptr) << i;
}

TEST(ReadTable, MissingFile) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_table("/nonexistent/table.csv", scratch_table()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file.\n");
  EXPECT_EQ(table.row_count, 0);
}

// Signs, two hexadecimal digits and an optional H; a cell without two
// digits in a row or with 0x is missing its opcode, any other is malformed.
TEST(ParseOpcode, TwoHexadecimalDigitsAndNothingElse) {
  constexpr int missing = OPCODE_MISSING, malformed = OPCODE_MALFORMED;
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"A9", 0xA9},        {"$A9", 0xA9},        {"a9", 0xA9},         {"$a9", 0xA9},
      {"A9h", 0xA9},       {"A9H", 0xA9},        {"#A9", 0xA9},        {"&a9", 0xA9},
      {"00", 0x00},        {"FF", 0xFF},         {"  $0d", 0x0D},      {"#$4C", 0x4C},
      {"169", malformed},  {"$0A9", malformed},  {"#REF!", malformed}, {"ABS", malformed},
      {"LDA", malformed},  {"A9/A5", malformed}, {"A9B", malformed},   {"$G12", malformed},
      {"ZZ09", malformed}, {"A9HH", malformed},  {"0xA9", missing},    {"0X1F", missing},
      {"A", missing},      {"$9", missing},      {"9 1", missing},     {"", missing},
      {"XYZ", missing},    {"$", missing},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_opcode(c.text), c.value) << c.text;
  EXPECT_EQ(parse_opcode(nullptr), missing);
}

TEST(ReadStep, DecimalNumbersOnly) {
  struct {
    const char* text;
    step_kind kind;
    int value;
  } cases[] = {
      {"0", step_kind::number, 0},
      {"7", step_kind::number, 7},
      {" 3", step_kind::number, 3},
      {"\t+2", step_kind::number, 2},
      {"-1", step_kind::number, -1},
      {"08", step_kind::number, 8},
      {"1.0", step_kind::number, 1},
      {"2.00", step_kind::number, 2},
      {"", step_kind::empty, 0},
      {"  ", step_kind::empty, 0},
      {"#REF!", step_kind::not_a_number, 0},
      {"=N3+1", step_kind::not_a_number, 0},
      {"S2", step_kind::not_a_number, 0},
      {"0X1", step_kind::not_a_number, 0},
      {"1X", step_kind::not_a_number, 0},
      {"1 2", step_kind::not_a_number, 0},
      {"- 1", step_kind::not_a_number, 0},
      {"1.", step_kind::not_a_number, 0},
      {"1.5", step_kind::not_a_number, 0},
      {"+", step_kind::not_a_number, 0},
      {"99999999999999999999", step_kind::number, STEP_LIMIT},
      {"-99999999999999999999", step_kind::number, -STEP_LIMIT - 1},
  };
  for (const auto& c : cases) {
    int value = -99;
    EXPECT_EQ(read_step(c.text, &value), c.kind) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace

namespace {

// The first cell of each row, after reading `text`.
cells first_cells(const std::string& text) {
  if (read_table_text(text) != 0) return {"not read"};
  cells found;
  for (int r = 0; r < table.row_count; ++r) found.push_back(find_cell(table, r, 0));
  return found;
}

// A line ends at a line feed, at carriage returns right before one (all
// together one line end), or at any other carriage return on its own.
TEST(ReadTable, LineEnds) {
  struct {
    const char* text;
    cells rows;
  } cases[] = {
      {"a\nb\n", {"A", "B"}},
      {"a\r\nb", {"A", "B"}},
      {"a\r\r\nb\r\r\r\n", {"A", "B"}},
      {"a\rb\r", {"A", "B"}},
      {"a\r\rb", {"A", "", "B"}},
      {"a\r\r\rb\n", {"A", "", "", "B"}},
      {"a\n\rb", {"A", "", "B"}},
      {"\r", {""}},
      {"a,\"q\"\r\nb\rc", {"A", "B", "C"}},
  };
  for (const auto& c : cases) EXPECT_EQ(first_cells(c.text), c.rows) << c.text;
  read_result r = read_capturing("x\n\"a\rb\"\n");
  EXPECT_EQ(r.message,
            "Error:  line 2, column 0: a quoted cell does not end on its line "
            "(a line break inside a cell?).\n");
}

// A line end counts as one character, however it is written; a line is
// measured when it ends within PHYSICAL_LINE_SIZE bytes or at the end of
// the input, and refused as soon as it goes on after them.
TEST(ReadTable, LineLengthsUpToTheReadLimit) {
  const std::size_t limit = PHYSICAL_LINE_SIZE;
  auto refused = [](std::size_t length) {
    return "Error:  line 2: the line is " + std::to_string(length) +
           " characters long, more than 511.\n";
  };
  const std::string endless =
      "Error:  line 2: the line is longer than 1048576 characters, more than 511.\n";
  // "a", `count` commas and `end`.
  auto wide = [](std::size_t count, const std::string& end) {
    std::string line(count + 1, ',');
    line[0] = 'a';
    return line.append(end);
  };
  struct {
    std::string rest;  // the table after its first line
    std::string message;
  } cases[] = {
      {std::string(510, 'a') + "\r\n", ""},
      {std::string(510, 'a') + "\r\r\n", ""},
      {std::string(511, 'a') + "\r", refused(512)},
      {std::string(600, 'a') + "\r\n", refused(601)},
      {wide(limit - 2, "\n"), ""},
      {wide(limit - 1, ""), ""},
      {wide(limit - 1, "\n"), endless},
      {wide(limit - 1, "x"), endless},
      {std::string(limit, 'b'), refused(limit)},
      {std::string(3 * limit, 'b') + "\n", endless},
  };
  for (const auto& c : cases) {
    read_result r = read_capturing("h\n" + c.rest);
    EXPECT_EQ(r.message, c.message) << c.rest.size() << " bytes";
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 1) << c.rest.size() << " bytes";
  }
}

// UTF-16 is told by its byte-order mark or by the zeros of its first line,
// before that line's zero bytes and then its length are looked at; a line
// of zeros only (a zero-filled file, /dev/zero) is no UTF-16.
TEST(ReadTable, UTF16TextIsNamed) {
  const std::string utf16 =
      "Error:  line 1: the table is UTF-16 text; export it as \"CSV UTF-8\".\n";
  const std::string zero = "Error:  line 1: the line holds a zero byte.\n";
  const std::string workbook =
      "Error:  the table is a spreadsheet workbook; export it as \"CSV UTF-8\".\n";
  struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"\xFF\xFEM\0,\0S\0\r\0\n\0", utf16},
      {"\xFE\xFF\0M\0,\0S\0\n", utf16},
      {std::string("M\0,\0S\0\r\0\n\0", 10), utf16},
      {std::string("\0M\0,\0S\0\n", 8), utf16},
      {std::string("a\0", 2), utf16},
      {std::string(PHYSICAL_LINE_SIZE + 5, '\0'), zero},
      {std::string("\0\0\n", 3), zero},
      {std::string(600, 'a') + std::string("\0", 1), zero},
      {std::string("ab\0\n", 4), zero},
      // A workbook given as the table, before every other look at its bytes.
      {std::string("PK\x03\x04\x14\0\x06\0", 8), workbook},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), workbook},
      {std::string("a\0bc\n", 5), zero},
      {std::string("h\nM\0,\0\n", 7), "Error:  line 2: the line holds a zero byte.\n"},
  };
  for (const auto& c : cases) {
    read_result r = read_capturing(c.text);
    EXPECT_EQ(r.message, c.message) << c.text.size() << " bytes";
  }
}

}  // namespace
