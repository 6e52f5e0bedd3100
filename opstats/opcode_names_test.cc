/*
 * Checks the opcode_names table against a second listing of the instruction set, kept here as
 * text. One test walks that listing, looks each opcode up through find_opcode and compares the
 * names; the others walk the table for its size, opcode range, duplicates and name form, or probe
 * opcodes that must be absent. Equal counts and distinct opcodes together mean that neither side
 * holds an entry the other lacks.
 */
#include "opstats/opcode_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

// The 6502 instruction set as a programmer's reference lists it: each
// mnemonic with its addressing modes and their opcodes.
struct mnemonic_modes {
  const char* mnemonic;
  // Items are separated by semicolons because mode tokens such as "(IND),Y" contain commas; each
  // item is a token, a blank and two hexadecimal digits.
  const char* modes;
};

const mnemonic_modes instruction_set[] = {
    {"ADC", "IMM 69; Z-PAGE 65; Z-PAGE,X 75; ABS 6D; ABS,X 7D; ABS,Y 79; (IND,X) 61; (IND),Y 71"},
    {"AND", "IMM 29; Z-PAGE 25; Z-PAGE,X 35; ABS 2D; ABS,X 3D; ABS,Y 39; (IND,X) 21; (IND),Y 31"},
    {"ASL", "ACC 0A; Z-PAGE 06; Z-PAGE,X 16; ABS 0E; ABS,X 1E"},
    {"BCC", "REL 90"},
    {"BCS", "REL B0"},
    {"BEQ", "REL F0"},
    {"BIT", "Z-PAGE 24; ABS 2C"},
    {"BMI", "REL 30"},
    {"BNE", "REL D0"},
    {"BPL", "REL 10"},
    {"BRK", "IMP 00"},
    {"BVC", "REL 50"},
    {"BVS", "REL 70"},
    {"CLC", "IMP 18"},
    {"CLD", "IMP D8"},
    {"CLI", "IMP 58"},
    {"CLV", "IMP B8"},
    {"CMP", "IMM C9; Z-PAGE C5; Z-PAGE,X D5; ABS CD; ABS,X DD; ABS,Y D9; (IND,X) C1; (IND),Y D1"},
    {"CPX", "IMM E0; Z-PAGE E4; ABS EC"},
    {"CPY", "IMM C0; Z-PAGE C4; ABS CC"},
    {"DEC", "Z-PAGE C6; Z-PAGE,X D6; ABS CE; ABS,X DE"},
    {"DEX", "IMP CA"},
    {"DEY", "IMP 88"},
    {"EOR", "IMM 49; Z-PAGE 45; Z-PAGE,X 55; ABS 4D; ABS,X 5D; ABS,Y 59; (IND,X) 41; (IND),Y 51"},
    {"INC", "Z-PAGE E6; Z-PAGE,X F6; ABS EE; ABS,X FE"},
    {"INX", "IMP E8"},
    {"INY", "IMP C8"},
    {"JMP", "ABS 4C; (IND) 6C"},
    {"JSR", "ABS 20"},
    {"LDA", "IMM A9; Z-PAGE A5; Z-PAGE,X B5; ABS AD; ABS,X BD; ABS,Y B9; (IND,X) A1; (IND),Y B1"},
    {"LDX", "IMM A2; Z-PAGE A6; Z-PAGE,Y B6; ABS AE; ABS,Y BE"},
    {"LDY", "IMM A0; Z-PAGE A4; Z-PAGE,X B4; ABS AC; ABS,X BC"},
    {"LSR", "ACC 4A; Z-PAGE 46; Z-PAGE,X 56; ABS 4E; ABS,X 5E"},
    {"NOP", "IMP EA"},
    {"ORA", "IMM 09; Z-PAGE 05; Z-PAGE,X 15; ABS 0D; ABS,X 1D; ABS,Y 19; (IND,X) 01; (IND),Y 11"},
    {"PHA", "IMP 48"},
    {"PHP", "IMP 08"},
    {"PLA", "IMP 68"},
    {"PLP", "IMP 28"},
    {"ROL", "ACC 2A; Z-PAGE 26; Z-PAGE,X 36; ABS 2E; ABS,X 3E"},
    {"ROR", "ACC 6A; Z-PAGE 66; Z-PAGE,X 76; ABS 6E; ABS,X 7E"},
    {"RTI", "IMP 40"},
    {"RTS", "IMP 60"},
    {"SBC", "IMM E9; Z-PAGE E5; Z-PAGE,X F5; ABS ED; ABS,X FD; ABS,Y F9; (IND,X) E1; (IND),Y F1"},
    {"SEC", "IMP 38"},
    {"SED", "IMP F8"},
    {"SEI", "IMP 78"},
    {"STA", "Z-PAGE 85; Z-PAGE,X 95; ABS 8D; ABS,X 9D; ABS,Y 99; (IND,X) 81; (IND),Y 91"},
    {"STX", "Z-PAGE 86; Z-PAGE,Y 96; ABS 8E"},
    {"STY", "Z-PAGE 84; Z-PAGE,X 94; ABS 8C"},
    {"TAX", "IMP AA"},
    {"TAY", "IMP A8"},
    {"TSX", "IMP BA"},
    {"TXA", "IMP 8A"},
    {"TXS", "IMP 9A"},
    {"TYA", "IMP 98"},
};

// Scans the whole table since its order carries no meaning. With a duplicate opcode the first
// entry wins, so duplicates need the test of their own below.
const opcode_name* find_opcode(int opcode) {
  for (const opcode_name& entry : opcode_names) {
    if (entry.opcode == opcode) return &entry;
  }
  return nullptr;
}

TEST(OpcodeNames, EveryDocumentedOpcodeHasItsExactName) {
  int listed = 0;
  for (const mnemonic_modes& instruction : instruction_set) {
    std::istringstream modes(instruction.modes);
    std::string item;
    // Items after the first keep a leading blank, which the extraction into token skips.
    while (std::getline(modes, item, ';')) {
      std::istringstream words(item);
      std::string token;
      std::string hex;
      words >> token >> hex;
      // Base 16 has to be given, as the digits carry no prefix: "6D" becomes 109.
      const int opcode = std::stoi(hex, nullptr, 16);
      const std::string expected = std::string(instruction.mnemonic) + " " + token;
      const opcode_name* entry = find_opcode(opcode);
      // Stops the test on a missing opcode, because the next check dereferences entry.
      ASSERT_NE(entry, nullptr) << expected;
      EXPECT_STREQ(entry->name, expected.c_str()) << "opcode " << hex;
      ++listed;
    }
  }
  EXPECT_EQ(listed, OPCODE_NAMES_COUNT);
}

TEST(OpcodeNames, Has151EntriesWithDistinctOpcodesInRange) {
  // The size alone does not prove that every entry was filled in: an initialiser that is too short
  // leaves zeroed entries, whose repeated opcode 0 fails the insertion check below.
  EXPECT_EQ(std::size(opcode_names), 151u);
  std::set<int> opcodes;
  for (const opcode_name& entry : opcode_names) {
    EXPECT_GE(entry.opcode, 0) << entry.name;
    EXPECT_LE(entry.opcode, 255) << entry.name;
    // The second member of insert's result is false when the opcode is already in the set.
    EXPECT_TRUE(opcodes.insert(entry.opcode).second) << entry.name;
  }
  EXPECT_EQ(opcodes.size(), 151u);
}

TEST(OpcodeNames, NamesAreMnemonicBlankKnownMode) {
  const std::set<std::string> modes = {"IMP",      "ACC",     "IMM",   "Z-PAGE", "Z-PAGE,X",
                                       "Z-PAGE,Y", "ABS",     "ABS,X", "ABS,Y",  "(IND)",
                                       "(IND,X)",  "(IND),Y", "REL"};
  for (const opcode_name& entry : opcode_names) {
    const std::string name = entry.name;
    // The plain report pads names to 12 columns, so a longer one would push its percentage out of
    // line.
    EXPECT_LE(name.size(), static_cast<std::size_t>(OPCODE_NAME_MAX)) << name;
    // Ends the test on a short name before name[3] and substr(4) are used; more than 4 characters
    // leaves at least one for the mode.
    ASSERT_GT(name.size(), 4u) << name;
    // The comma-separated report splits a name at its first blank to get mnemonic and mode.
    EXPECT_EQ(name[3], ' ') << name;
    EXPECT_TRUE(modes.count(name.substr(4))) << name;
  }
}

// A sample of the 105 unnamed values. The report shows such an opcode by its number, and the log
// warning counts its records as undefined.
TEST(OpcodeNames, UndocumentedOpcodesHaveNoName) {
  for (int opcode : {0x02, 0x03, 0x04, 0x07, 0x0B, 0x1A, 0x80, 0x9C, 0xEB, 0xFF}) {
    EXPECT_EQ(find_opcode(opcode), nullptr) << std::hex << opcode;
  }
}

}  // namespace
