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
  std::string warnings = testing::internal::GetCapturedStderr();
  for (std::size_t at; (at = warnings.find(path)) != std::string::npos;)
    warnings.replace(at, path.size(), "table.csv");
  return warnings;
}

const std::string HEAD = "m,,,,,,,,,,,,,s,ALU";
const std::string DEFAULTS = "d,,,,,,,,,,,,,,P\n";
constexpr auto row = table_row_text;

TEST(Warnings, AHeaderOfMoreThanThirtyTwoFields) {
  std::string names, defaults;
  for (int p = 0; p < MAXFIELDS + 2; ++p) {
    names += ",F" + std::to_string(p);
    defaults += ",D";
  }
  EXPECT_EQ(
      warnings_of("m,,,,,,,,,,,,,s" + names + "\nd,,,,,,,,,,,,," + defaults + "\n"),
      "table.csv:1: warning: the header names 34 fields; a table holds at most 32, so \"F32\" "
      "(column 46) and those after it are not read.\n");
}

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
       "table.csv:5: warning: step 1 of LDA is given again (first in line 4).\n"},
      // A row with only a clock count has lost its mnemonic.
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row(",,,3", "0", "SUB"),
       "table.csv:4: warning: a mode, opcode or clock count on a row without a mnemonic (a "
       "forgotten "
       "mnemonic?).\n"
       "table.csv:4: warning: step 0 of LDA is given again (first in line 3).\n"},
      {HEAD + ",,X,Y\n" + DEFAULTS + row(lda, "0", "ADD"),
       "table.csv:1: warning: columns 16, 17 are not fields: the field list ends at the empty "
       "column "
       "15.\n"},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row("LDX,IMM,$a9,2", "0", "SUB"),
       "table.csv:4: warning: opcode A9 of LDX is also the opcode of line 3.\n"},
      // Steps 0, 1, 2, 4: step 3 runs the defaults.
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + row(next, "1", "SUB") + row(next, "2", "X") +
           ",,,,,,,,,,,,,,\n" + row(next, "4", "Y"),
       "table.csv:3: warning: LDA has no step 3 (its steps are 0, 1, 2, 4).\n"},
      {HEAD + "\n" + DEFAULTS + row(lda, "3", "ADD"),
       "table.csv:3: warning: LDA has no step 0 (its steps are 3).\n"
       "table.csv:3: warning: LDA has no step 1 (its steps are 3).\n"
       "table.csv:3: warning: LDA has no step 2 (its steps are 3).\n"},
      // A heading in the mnemonic column, with notes and flags beside it;
      // a separator after it is no step.
      {HEAD + "\n" + DEFAULTS + "LOADS,,,,a note\n,,,,\n" + row(lda, "0", "ADD"),
       "table.csv:3: warning: \"LOADS\" starts an instruction without an opcode or steps (a "
       "heading "
       "in the mnemonic column?).\n"},
      {HEAD + "\n" + DEFAULTS + row("NOP,IMP,EA,2", "", "") + row(lda, "0", "ADD"), ""},
      // Below the END row: notes are quiet, rows of microcode are not read,
      // and nothing there is refused (a zero byte, a long line).
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + "END\nnotes only\n" +
           std::string(2000, 'x') + "\n",
       ""},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + "End\nnote\n" +
           row("ADC,IMM,69,2", "0", "ADD"),
       "table.csv:4: warning: the table ends at its END row; line 6 after it looks like a "
       "microcode "
       "row and is not read.\n"},
      {HEAD + "\n" + DEFAULTS + row(lda, "0", "ADD") + "end\n" +
           row(std::string("\0\0", 2) + ",,,", "3", "") + row("ADC,IMM,69,2", "0", "ADD"),
       "table.csv:4: warning: the table ends at its END row; 2 lines after it look like microcode "
       "rows and are not read (the first is line 5).\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(warnings_of(c.table), c.warnings) << c.table;
}

}  // namespace
