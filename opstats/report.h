// The opcode frequency report of a counted log, and the warnings that make
// it doubtful.
#pragma once

#include "opstats/count.h"

#include <cstddef>
#include <cstdint>

// One line of the report.
struct opcode_stat {
  const char* name;  // from opcode_names, or nullptr when it has none
  int opcode;
  std::uint64_t count;
};

// The order of the report: the larger count first, equal counts in
// ascending order of opcode (for qsort).
int by_count_descending(const void* a, const void* b);

// Fills `stats` from `tally`, in the order of the report.
void sort_stats(const opcode_tally* tally, opcode_stat stats[OPCODE_COUNT]);

// The plain report, or comma-separated lines for a script:
// "opcode,mnemonic,mode,count,percent", one line per opcode that occurs in
// the report's order, one per named opcode that never ran, and
// "total,,,T,100.0000".
enum class report_form { plain, csv };

// Writes the report of `tally` (of the log at `path`) on standard output;
// with no record counted it writes the error message instead and returns 1.
int write_report(const opcode_tally* tally, const char* path, report_form form);

// Warns, once the report is written, of what makes it doubtful: a partial
// record at the end of the log (`left_over` bytes), and more than a tenth
// of the records holding opcodes that the 6502 does not define (a text
// file, a log of other records, a ROM image given as the log). Returns
// their number, those left out included.
int write_log_warnings(const opcode_tally* tally, std::size_t left_over, const char* path);
