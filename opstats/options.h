// vistal's command line: [--csv] [--counts] [--by mnemonic|mode]
// [--microcode ROM] [--baseline REPORT.csv --threshold P] [--svg FILE]
// [--fatal-warnings] LOG..., the options in any order, each at most once,
// before the logs.
#pragma once

#include "common/command_line.h"

constexpr const char* VISTAL_USAGE = "Usage:  vistal <filename>";
constexpr const char* VISTAL_HELP =
    "Usage:  vistal [options] <filename>...\n"
    "  --csv   the report as comma-separated lines: opcode,mnemonic,mode,count,percent\n"
    "  --counts          each line of the report also gives its count\n"
    "  --by mnemonic|mode  the report grouped by mnemonic or by addressing mode\n"
    "  --microcode ROM   each opcode's share of the cycles, from ROM's opcode\n"
    "                    summary, and the instructions that never ran\n"
    "  --baseline REPORT.csv --threshold P  the opcodes whose share moved by\n"
    "                    more than P points from an earlier --csv report (status 2)\n"
    "  --svg FILE        also a bar chart of the report, as SVG\n"
    "  --fatal-warnings  fail, printing no report, when the log gives a warning";
constexpr program_option VISTAL_OPTIONS[] = {
    {"--csv", false},      {"--counts", false},  {"--fatal-warnings", false}, {"--by", true},
    {"--microcode", true}, {"--baseline", true}, {"--threshold", true},       {"--svg", true},
};

// At most this many logs in one run.
constexpr int LOGS_MAX = 1024;

enum class report_grouping { opcode, mnemonic, mode };

struct vistal_options {
  bool csv;
  bool counts;
  bool fatal_warnings;
  report_grouping by;
  const char* microcode_path;  // null without --microcode
  const char* baseline_path;   // null without --baseline
  double threshold;            // percentage points, with --baseline
  const char* svg_path;        // null without --svg
  char** log_paths;
  int log_count;
};

// Reads the arguments after the program's name. Returns 0, or 1 after the
// message of a value an option cannot take, --baseline without
// --threshold, a standard input given twice, too many logs, or (the usage
// text) anything else that is not the command line above.
int read_options(int argc, char** argv, vistal_options& options);
