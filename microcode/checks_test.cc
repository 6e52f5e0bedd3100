#include "microcode/checks.h"

#include "microcode/catalogue.h"
#include "microcode/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The message of the first check that refuses `text`, "" when all pass.
std::string first_refusal(const std::string& text) {
  static field_catalogue catalogue;
  std::string path = table_file_holding(text);
  testing::internal::CaptureStdout();
  int result = load_table(path.c_str(), scratch_table(), catalogue);
  std::string printed = testing::internal::GetCapturedStdout();
  return result != 0 ? printed : "";
}

const std::string HEAD = "m,,,,,,,,,,,,,s,";  // columns 0 to 13 of the header, then fields
const std::string DEFAULTS = "d,,,,,,,,,,,,,,";
constexpr auto row = table_row_text;

TEST(Checks, FirstFaultWithItsLine) {
  const std::string lda = "LDA,IMM,A9,2";
  const std::string next = ",,,";
  struct {
    std::string table, message;
  } cases[] = {
      {HEAD + "ALU,BUS\n" + DEFAULTS + "P,I\n" + row(lda, "0", "ADD,") + row(next, "1", ",DB"), ""},
      // Instance names are U00 and U01 with two fields; U02 is none then.
      {HEAD + "ALU,U01\n" + DEFAULTS + "P,I\n",
       "Error:  line 1: field name \"U01\" is the name of a ROM instance.\n"},
      {HEAD + "U00,ALU\n" + DEFAULTS + "P,I\n",
       "Error:  line 1: field name \"U00\" is the name of a ROM instance.\n"},
      {HEAD + "ALU,U02\n" + DEFAULTS + "P,I\n", ""},
      {HEAD + "ALU,ALU\n" + DEFAULTS + "P,I\n",
       "Error:  line 1: field name \"ALU\" is used twice.\n"},
      {HEAD + "A\xC2\xA0\n" + DEFAULTS + "P\n",
       "Error:  line 1: field name \"A\\xC2\\xA0\" is not a Verilog identifier.\n"},
      {"m;s;ALU\nd;;P\n",
       "Error:  line 1: the header row is separated by semicolons, not commas.\n"},
      {"m\tALU\n", "Error:  line 1: the header row is separated by tabs, not commas.\n"},
      {"mnemonic\n", "Error:  line 1: the header row holds no comma.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "\n" + row(lda, "0", "ADD"),
       "Error:  line 2: field ALU has no default value.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "0", "A+B"),
       "Error:  line 3: value \"A+B\" of field ALU cannot follow ALU_MC_ in an identifier.\n"},
      // Steps: a number, empty only on an instruction's first row.
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "", "ADD") + row(next, "1.00", "SUB"), ""},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "0", "ADD") + row(next, "", "SUB"),
       "Error:  line 4: the step is empty.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "0", "ADD") + row(next, "#REF!", ""),
       "Error:  line 4: the step \"#REF!\" is not a number.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "8", "ADD"),
       "Error:  line 3: the step is outside 0 to 7.\n"},
      // Notes above the first instruction belong to none and need no step.
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + ",,,,a note above\n" + row(lda, "0", "ADD"), ""},
      // A separator row is no step, and needs none.
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row(lda, "0", "ADD") + ",,,,note\n" +
           row(next, "1", "SUB"),
       ""},
      // A cell that the summary shows holds no control character but tab;
      // cells it never shows (the clocks of a later row) may.
      {HEAD + "ALU\n" + DEFAULTS + "P\n" +
           row("L\x01"
               "DA,IMM,A9,2",
               "0", "ADD"),
       "Error:  line 3: column 0 holds the control character \\x01.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row("LDA,IMM,A9,2\x7F", "0", "ADD"),
       "Error:  line 3: column 3 holds the control character \\x7F.\n"},
      {HEAD + "ALU\n" + DEFAULTS + "P\n" + row("L\tDA,IMM,A9,2", "0", "ADD") +
           row(",\x02,,\x1F\x7F", "1", "SUB"),
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(first_refusal(c.table), c.message) << c.table;
}

// The opcode cell of an instruction whose rows set fields, as it is typed.
TEST(Checks, OpcodeSpellings) {
  const std::string missing = "Error:  line 3: the opcode has no two hexadecimal digits.\n";
  for (const char* cell : {"$A9", "$a9", "A9", "A9h", "#A9"}) {
    const std::string table =
        HEAD + "ALU\n" + DEFAULTS + "P\n" + row(std::string("LDA,IMM,") + cell + ",2", "0", "X");
    EXPECT_EQ(first_refusal(table), "") << cell;
  }
  struct {
    const char* cell;
    std::string message;
  } refused[] = {
      {"169", ""},   {"$0A9", ""},      {"#REF!", ""},  {"ABS", ""},   {"LDA", ""},
      {"A9/A5", ""}, {"0xA9", missing}, {"A", missing}, {"", missing},
  };
  for (const auto& c : refused) {
    const std::string table =
        HEAD + "ALU\n" + DEFAULTS + "P\n" + row(std::string("LDA,IMM,") + c.cell + ",2", "0", "X");
    std::string message = c.message;
    if (message.empty())
      message = std::string("Error:  line 3: the opcode \"") + c.cell +
                "\" is not two hexadecimal digits (write $A9 or A9).\n";
    EXPECT_EQ(first_refusal(table), message) << c.cell;
  }
  // An instruction that sets no field keeps a cell that is no opcode.
  EXPECT_EQ(first_refusal(HEAD + "ALU\n" + DEFAULTS + "P\n" + row("NOP,IMP,EA?,2", "0", "")), "");
}

}  // namespace
