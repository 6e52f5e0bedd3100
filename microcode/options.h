// kelbro_verilog's command line: [--vhdl] [--codes FILE [--locked |
// --prune]] [--notice FILE] [--testbench FILE] [--fatal-warnings] TABLE,
// the options in any order, each at most once, before the table.
#pragma once

constexpr const char* KELBRO_USAGE = "Usage:\n   kelbro <infile>";
constexpr const char* KELBRO_HELP =
    "Usage:\n"
    "   kelbro [--vhdl] [--codes FILE [--locked | --prune]] [--notice FILE]\n"
    "          [--testbench FILE] [--fatal-warnings] <infile>\n"
    "  --vhdl          write the ROM as VHDL-93 in place of Verilog\n"
    "  --codes FILE    also write the codes of every field's values to FILE\n"
    "                  (.vh, .svh, .v: Verilog localparams; .vhd, .vhdl: a VHDL\n"
    "                  package); the codes FILE lists stay from run to run\n"
    "  --locked        read FILE only, and fail where the table would change it\n"
    "  --prune         drop from FILE the values the table no longer uses\n"
    "  --notice FILE   FILE's lines in place of the notice at the top\n"
    "  --testbench FILE  also write a self-checking testbench of the ROM to FILE\n"
    "                  (.v, .sv; .vhd, .vhdl with --vhdl)\n"
    "  --fatal-warnings  fail, writing nothing, when the run gives a warning";

struct kelbro_options {
  const char* codes_path;      // null without --codes
  const char* notice_path;     // null without --notice
  const char* testbench_path;  // null without --testbench
  const char* table_path;
  bool fatal_warnings;  // a warning fails the run before anything is written
  bool locked;          // the codes file is only read, and must not change
  bool prune;           // values the table no longer uses leave the codes file
  bool vhdl;            // the ROM (and its testbench) in VHDL
};

// Reads the arguments after the program's name. Returns 0, or 1 after the
// message of an unknown option, an option after the table, or (the usage
// text) anything else that is not the command line above.
int read_options(int argc, char** argv, kelbro_options& options);
