// An earlier report to compare a run with (--baseline): the comma-separated
// report that `vistal --csv` wrote, its share of executions by opcode.
#pragma once

#include "common/line_reader.h"
#include "opstats/count.h"

#include <cstddef>

constexpr std::size_t BASELINE_LINE_SIZE = 1024;

struct baseline_report {
  const char* path;
  double percent[OPCODE_COUNT];  // 0 for an opcode the report does not list
  line_reader reader;
  char line[BASELINE_LINE_SIZE];
};

// Reads the report at `path`. Returns 0, or 1 after the message of a file
// that cannot be read, a report grouped with --by, or a line that is no
// line of a report by opcode.
int read_baseline(const char* path, baseline_report& baseline);
