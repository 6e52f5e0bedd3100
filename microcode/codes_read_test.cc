#include "microcode/codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

code_pins& scratch_pins() {
  static code_pins pins;  // too large for the stack
  return pins;
}

// Inside it, the working folder is one of this process's own: CTest runs
// each test in a process of its own and the whole suite, shuffled, in
// another at the same time, and the files keep the names the messages show.
struct own_folder {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path own = before / ("codes_read_test." + std::to_string(getpid()));
  own_folder() {
    std::filesystem::create_directories(own);
    std::filesystem::current_path(own);
  }
  ~own_folder() {
    std::filesystem::current_path(before);
    std::filesystem::remove(own);  // empty again
  }
};

// The codes read from a file `name` holding `text`, as "CONSTANT=code"
// words, or "refused: " and the message on standard output.
std::string codes_read(const std::string& name, const std::string& text) {
  const own_folder folder;
  std::ofstream(name, std::ios::binary) << text;
  code_pins& pins = scratch_pins();
  testing::internal::CaptureStdout();
  const int result = read_codes(name.c_str(), nullptr, nullptr, pins);
  release_codes(pins);
  const std::string printed = testing::internal::GetCapturedStdout();
  std::remove(name.c_str());
  if (result != 0) return "refused: " + printed;
  std::string codes;
  for (int i = 0; i < pins.pinned.count; ++i)
    codes += std::string(codes.empty() ? "" : " ") + pins.pinned.pins[i].constant + "=" +
             std::to_string(pins.pinned.pins[i].code);
  return codes;
}

TEST(CodesFile, VerilogLinesOfItsShape) {
  const std::string no_line =
      "refused: Error:  line 1 of 'c.vh' is no code line of kelbro_verilog.\n";
  struct {
    std::string text, codes;
  } cases[] = {
      {"localparam [2:0] ALU_MC_ADD = 3'd5;\n", "ALU_MC_ADD=5"},
      {"localparam LOAD_MC_A = 1'd1; // a comment\n", "LOAD_MC_A=1"},
      {"  localparam   [5:0]  alu_mc_inc=6'h2A ;\r\n", "ALU_MC_INC=42"},
      {"localparam [1:0] F_MC_V = 2'b1_1;\n", "F_MC_V=3"},
      {"localparam F_MC_V = 'd7;\n", "F_MC_V=7"},
      {"// a comment\n\n   \t\nlocalparam F_MC_A = 1'd0;\nlocalparam F_MC_B = 1'd1;\n",
       "F_MC_A=0 F_MC_B=1"},
      {"", ""},
      {"localparam [6:0] F_MC_V = 7'd64;\n",
       "refused: Error:  line 1 of 'c.vh': the code 64 of F_MC_V is above 63.\n"},
      {"parameter F_MC_V = 1'd0;\n", no_line},
      {"localparam F_MC_V = 1'd0\n", no_line},
      {"localparam F_MC_V = 1'x0;\n", no_line},
      {"localparam F_MC_V = 1'd0; F_MC_W = 1'd1;\n", no_line},
      {"localparam [2:1] F_MC_V = 3'd0;\n", no_line},
      {"/* a block */\n", no_line},
      {"localparam F_MC_V = 1'd0;\0\n"s, no_line},
      {"-- a VHDL comment\n", no_line},
  };
  for (const auto& c : cases) EXPECT_EQ(codes_read("c.vh", c.text), c.codes) << c.text;
}

TEST(CodesFile, VhdlLinesOfItsShape) {
  const std::string no_line =
      "refused: Error:  line 1 of 'c.vhd' is no code line of kelbro_verilog.\n";
  struct {
    std::string text, codes;
  } cases[] = {
      {"library ieee;\nuse ieee.std_logic_1164.all;\npackage c is\n"
       "  constant ALU_MC_ADD : std_logic_vector(2 downto 0) := \"101\";\n"
       "  constant LOAD_MC_A : std_logic := '1'; -- a comment\nend package c;\n",
       "ALU_MC_ADD=5 LOAD_MC_A=1"},
      {"LIBRARY IEEE;\nPACKAGE Other IS\nCONSTANT f_mc_v:STD_LOGIC_VECTOR(1 DOWNTO "
       "0):=\"10\";\nEND Other;\n",
       "F_MC_V=2"},
      {"end package;\nend;\n", ""},
      {"constant F_MC_V : std_logic_vector(6 downto 0) := \"1000000\";\n",
       "refused: Error:  line 1 of 'c.vhd': the code 64 of F_MC_V is above 63.\n"},
      {"constant F_MC_V : std_logic := \"1\";\n", no_line},
      {"constant F_MC_V : std_logic_vector(1 downto 0) := x\"2\";\n", no_line},
      {"constant F$MC_V : std_logic := '1';\n", no_line},
      {"signal F_MC_V : std_logic := '1';\n", no_line},
      {"library work;\n", no_line},
      {"// a Verilog comment\n", no_line},
  };
  for (const auto& c : cases) EXPECT_EQ(codes_read("c.vhd", c.text), c.codes) << c.text;
}

// PINS_MAX code lines are read; one more is refused (it is read into the
// spare slot first).
TEST(CodesFile, AtMostACodeForEveryValueOfEveryField) {
  std::string text;
  for (int i = 0; i < PINS_MAX; ++i) text += "localparam F_MC_V" + std::to_string(i) + " = 'd1;\n";
  const std::string codes = codes_read("c.vh", text);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), '='), PINS_MAX);
  text += "localparam F_MC_LAST = 'd1;\n";
  EXPECT_EQ(codes_read("c.vh", text),
            "refused: Error:  line 2049 of 'c.vh': more than 2048 codes; a table has at most 32 "
            "fields of 64 values.\n");
}

TEST(CodesFile, TheNameGivesTheLanguageAndThePackage) {
  struct {
    const char* name;
    std::string result;
  } cases[] = {
      {"codes.vh", ""},
      {"codes.svh", ""},
      {"CODES.V", ""},
      {"mc_codes.vhdl", ""},
      {"dir.v/mc_codes.vhd", ""},
      {"codes.txt",
       "refused: Error:  'codes.txt' wants a name ending in .vh, .svh, .v, .vhd or .vhdl.\n"},
      {"codes", "refused: Error:  'codes' wants a name ending in .vh, .svh, .v, .vhd or .vhdl.\n"},
      {"mc-codes.vhd",
       "refused: Error:  'mc-codes.vhd' cannot name a VHDL package: \"mc-codes\" is no VHDL "
       "identifier.\n"},
      {"Signal.vhd",
       "refused: Error:  'Signal.vhd' cannot name a VHDL package: \"Signal\" is no VHDL "
       "identifier.\n"},
      {"mc__codes.vhd",
       "refused: Error:  'mc__codes.vhd' cannot name a VHDL package: \"mc__codes\" is no VHDL "
       "identifier.\n"},
      {"2codes.vhd",
       "refused: Error:  '2codes.vhd' cannot name a VHDL package: \"2codes\" is no VHDL "
       "identifier.\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    const int result = read_codes(c.name, nullptr, nullptr, scratch_pins());  // none of them exists
    release_codes(scratch_pins());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result != 0 ? "refused: " + printed : "", c.result) << c.name;
    EXPECT_TRUE(result != 0 || !scratch_pins().existed) << c.name;
  }
}

}  // namespace
