#include "microcode/warnings.h"

#include "microcode/checks.h"
#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The warnings of a table that passes every check.
std::string warnings_of(const std::string& text) {
  static field_catalogue catalogue;
  std::string path = table_file_holding(text);
  if (load_table(path.c_str(), scratch_table(), catalogue) != 0) return "refused";
  testing::internal::CaptureStderr();
  write_warnings(scratch_table(), catalogue);
  return testing::internal::GetCapturedStderr();
}

const std::string HEAD = "m,,,,,,,,,,,,,s,ALU";
const std::string DEFAULTS = "d,,,,,,,,,,,,,,P\n";
constexpr auto row = table_row_text;

TEST(Warnings, EachSlipOnceInLineOrder) {
  const std::string lda = "LDA,IMM,A9,2";
  const std::string next = ",,,";
  struct {
    std::string table, warnings;
  } cases[] = {
      {"", ""},
      {"END\n", ""},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row(next, "1", "SUB"), ""},
      // A separator between steps given out of order is no step: none is
      // given again.
      {HEAD + "\n" + DEFAULTS + row(lda, "1", "ADD") + ",,,,note\n" + row(next, "0", "SUB"), ""},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row(next, "1", "SUB") + row(next, "1", "X"),
       "Warning:  line 5: step 1 of LDA is given again (first in line 4).\n"},
      // A row with only a clock count has lost its mnemonic.
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row(",,,3", "0", "SUB"),
       "Warning:  line 4: a mode, opcode or clock count on a row without a mnemonic (a forgotten "
       "mnemonic?).\n"
       "Warning:  line 4: step 0 of LDA is given again (first in line 3).\n"},
      {HEAD + ",,X,Y\n" + DEFAULTS + row(lda, "0", "ADD"),
       "Warning:  line 1: columns 16, 17 are not fields: the field list ends at the empty column "
       "15.\n"},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row("LDX,IMM,$a9,2", "0", "SUB"),
       "Warning:  line 4: opcode A9 of LDX is also the opcode of line 3.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(warnings_of(c.table), c.warnings) << c.table;
}

}  // namespace
