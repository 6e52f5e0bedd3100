// One run of vistal: its command line, [--csv] [--fatal-warnings] LOG, the
// options in either order, each at most once, before the log; and the log
// counted and reported.
#pragma once

#include "common/command_line.h"
#include "opstats/count.h"

#include <cstdio>

constexpr const char* VISTAL_USAGE = "Usage:  vistal <filename>";
constexpr const char* VISTAL_HELP =
    "Usage:  vistal [--csv] [--fatal-warnings] <filename>\n"
    "  --csv   the report as comma-separated lines: opcode,mnemonic,mode,count,percent\n"
    "  --fatal-warnings  fail, printing no report, when the log gives a warning";
constexpr program_option VISTAL_OPTIONS[] = {{"--csv", false}, {"--fatal-warnings", false}};

struct vistal_options {
  bool csv;
  bool fatal_warnings;
  const char* log_path;
};

// Reads the arguments after the program's name; false for anything but the
// command line above.
bool read_options(int argc, char** argv, vistal_options& options);

// Counts the open log with `readers` and reports it; with --fatal-warnings
// its warnings come first, and one fails the run before any report.
// Returns the exit status.
int report_log(const vistal_options& options, std::FILE* log, log_readers& readers);
