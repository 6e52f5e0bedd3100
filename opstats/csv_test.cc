#include "opstats/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cells of a line as take_csv_cell splits it, the last one taking the
// rest of the line.
std::vector<std::string> cells_of(const char* line, int count) {
  std::vector<std::string> cells;
  char cell[16];
  for (int i = 0; i < count; ++i) {
    if (!take_csv_cell(line, cell, sizeof cell, i == count - 1)) return {"(unended)"};
    cells.emplace_back(cell);
  }
  return cells;
}

TEST(TakeCsvCell, QuotesCommasAndTheLastCell) {
  struct split_case {
    const char* line;
    int count;
    std::vector<std::string> cells;
  };
  const split_case cases[] = {
      {"LDA,\"IMM\",$A9,2,2,NZ", 6, {"LDA", "IMM", "$A9", "2", "2", "NZ"}},
      {"STA,\"(IND,X)\",81,6,3,", 6, {"STA", "(IND,X)", "81", "6", "3", ""}},
      {"X,\"a \"\"q\"\" b\",1", 3, {"X", "a \"q\" b", "1"}},
      {"BRK,IMP,00,7,7,B,I,x", 6, {"BRK", "IMP", "00", "7", "7", "B,I,x"}},
      {",,", 3, {"", "", ""}},
      {"A,\"open", 2, {"(unended)"}},
      {"0123456789abcdefXYZ,1", 2, {"0123456789abcde", "1"}},  // cut to the cell's size
  };
  for (const split_case& c : cases) EXPECT_EQ(cells_of(c.line, c.count), c.cells) << c.line;
}

TEST(OpcodeCell, ExactlyTwoHexDigits) {
  const struct {
    const char* text;
    int opcode;
  } cases[] = {{"A9", 0xA9}, {"a9", 0xA9}, {"00", 0x00}, {"FF", 0xFF}, {"$A9", -1},
               {"A", -1},    {"A9 ", -1},  {"G0", -1},   {"", -1},     {"100", -1}};
  for (const auto& c : cases) EXPECT_EQ(opcode_cell(c.text), c.opcode) << c.text;
}

}  // namespace
