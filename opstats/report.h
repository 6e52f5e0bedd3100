// The opcode frequency report of the counted logs: by opcode or grouped,
// with the cycles of a control ROM's opcode summary and the moves from an
// earlier report where the run has them; and the warnings that make a log
// doubtful.
#pragma once

#include "opstats/baseline.h"
#include "opstats/count.h"
#include "opstats/microcode_summary.h"
#include "opstats/options.h"

#include <cstddef>
#include <cstdint>

// What the report is made of.
struct report_sources {
  const opcode_tally* tally;
  const microcode_summary* microcode;  // null without --microcode
  const baseline_report* baseline;     // null without --baseline
  report_grouping by;
  bool counts;  // each line also gives its count
};

// One line of the report: an opcode, or a group of them (--by).
constexpr std::size_t ROW_NAME_SIZE = 16;  // "STY Z-PAGE,X", a mode, "0xFF", "?"
struct report_row {
  char name[ROW_NAME_SIZE];
  bool named;        // documented opcodes: "---" when it never ran
  int first_opcode;  // the lowest of its opcodes
  std::uint64_t count;
  bool has_cycles;  // an opcode of it has an instruction in the microcode
  std::uint64_t cycles;
  int clocks;       // an opcode's clocks, -1 for none or for a group
  double baseline;  // the share of executions in the baseline, in percent
};

struct report_rows {
  int count;
  report_row rows[OPCODE_COUNT];
  std::uint64_t total_cycles;
};

// `part` of `whole` in percent; 0 of nothing.
double percent_of(std::uint64_t part, std::uint64_t whole);

// The rows of the report in its order: the larger share of cycles first
// (with --microcode), then the larger count, then the lower opcode.
void build_rows(const report_sources& sources, report_rows& rows);
int by_weight_descending(const void* a, const void* b);  // for qsort

// The plain report, or comma-separated lines for a script:
// "opcode,mnemonic,mode,count,percent" (or "mnemonic,..."/"mode,..." by
// group) and the columns of --microcode and --baseline, one line per row
// that ran, is named or is in the baseline, and the total line.
enum class report_form { plain, csv };

// Writes the report of `rows` (of the logs, the first at `path`) on
// standard output; with no record counted it writes the error message
// instead and returns 1.
int write_report(const report_sources& sources, const report_rows& rows, const char* path,
                 report_form form);

// The coverage of the microcode: "coverage: N of M instructions ran" and
// "never ran: MNEMONIC MODE $HH" for each instruction that never ran, in
// opcode order; after a blank line on standard output, or as notes about
// `path` with --csv.
void write_coverage(const report_sources& sources, const char* path, report_form form);

// The opcodes whose share of executions moved from the baseline by more
// than `threshold` points, largest move first, as "moved: NAME  BEFORE ->
// NOW (CHANGE)"; after a blank line on standard output, or as notes with
// --csv. Returns their number.
int write_moves(const report_sources& sources, double threshold, const char* path,
                report_form form);

// Warns, once the report is written, of what makes the log at `path`
// doubtful: a partial record at its end (`left_over` bytes), more than a
// tenth of its records holding opcodes that the 6502 does not define (a
// text file, a log of other records, a ROM image given as the log), and
// with `microcode` each opcode it ran that has no instruction there.
// Returns their number, those left out included.
int write_log_warnings(const opcode_tally* tally, std::size_t left_over, const char* path,
                       const microcode_summary* microcode);
