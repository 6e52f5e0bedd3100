// One run of vistal: every log counted on its own and added into one
// tally, then the report of them all, and the chart.
#pragma once

#include "common/replacement.h"
#include "opstats/baseline.h"
#include "opstats/count.h"
#include "opstats/microcode_summary.h"
#include "opstats/options.h"
#include "opstats/report.h"

#include <cstddef>

// What a run works in: too large for a stack, owned by main.
struct vistal_run {
  log_readers readers;
  microcode_summary microcode;
  baseline_report baseline;
  opcode_tally logs[LOGS_MAX];  // each log's own, for its warnings
  std::size_t left_over[LOGS_MAX];
  opcode_tally total;
  report_rows rows;
  replacement chart;  // with --svg
};

// Does the run: the warnings of each log come after the report or, with
// --fatal-warnings, first, where one fails the run before any report.
// Returns the exit status: 0, 1 for a failure, 2 when a share moved by
// more than the threshold from the baseline.
int run_vistal(const vistal_options& options, vistal_run& run);
