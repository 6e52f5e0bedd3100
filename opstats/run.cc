#include "opstats/run.h"

#include "common/compression.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/chart.h"

#include <cerrno>
#include <cstdio>

namespace {

constexpr replacement_role CHART_ROLE = {".vistal-chart-", ".vistal-chart-old-",
                                         "Error opening %s.", false};
constexpr int MOVED_STATUS = 2;

// The chart is none of the run's other files.
int check_chart(const vistal_options& options) {
  run_file others[LOGS_MAX + 2] = {{"the microcode ROM", options.microcode_path},
                                   {"the baseline", options.baseline_path}};
  for (int i = 0; i < options.log_count; ++i) others[2 + i] = {"the log", options.log_paths[i]};
  return check_apart_from_run(options.svg_path, "the chart", others,
                              static_cast<std::size_t>(options.log_count) + 2);
}

// Counts log i into a tally of its own. Returns 0, or 1 after the message.
int count_one_log(const char* path, vistal_run& run, int i) {
  std::FILE* log = open_input(path);
  if (log == nullptr)
    return report_open_failure(path, errno, "Error opening %s.", shown_name(path).text);
  clear_tally(&run.logs[i]);
  int result = 0;
  if (const char* format = compression_of(log, path))
    result = report_compressed(path, format);
  else
    result = count_log(log, path, run.readers, readers_for_this_machine(), &run.logs[i]);
  run.left_over[i] = run.readers.left_over;
  std::fclose(log);
  return result;
}

int count_logs(const vistal_options& options, vistal_run& run) {
  clear_tally(&run.total);
  for (int i = 0; i < options.log_count; ++i) {
    if (count_one_log(options.log_paths[i], run, i) != 0) return 1;
    for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode)
      run.total.count[opcode] += run.logs[i].count[opcode];
    run.total.total += run.logs[i].total;
  }
  return 0;
}

// The warnings of every log that holds records. Returns their number.
int give_warnings(const vistal_options& options, const vistal_run& run) {
  int warnings = 0;
  for (int i = 0; i < options.log_count; ++i)
    if (run.logs[i].total > 0)
      warnings += write_log_warnings(&run.logs[i], run.left_over[i], options.log_paths[i],
                                     options.microcode_path != nullptr ? &run.microcode : nullptr);
  return warnings;
}

int read_inputs(const vistal_options& options, vistal_run& run) {
  if (options.microcode_path != nullptr &&
      read_microcode_summary(options.microcode_path, run.microcode) != 0)
    return 1;
  if (options.baseline_path != nullptr && read_baseline(options.baseline_path, run.baseline) != 0)
    return 1;
  return count_logs(options, run);
}

int write_chart_file(const report_sources& sources, const vistal_options& options,
                     vistal_run& run) {
  if (open_staging(run.chart) != 0) return 1;
  char title[MESSAGE_SIZE + 64];  // a shown name and the words around it
  const shown_name_text first = shown_name(options.log_paths[0]);
  if (options.log_count == 1)
    std::snprintf(title, sizeof title, "vistal: %s", first.text);
  else
    std::snprintf(title, sizeof title, "vistal: %s and %d more logs", first.text,
                  options.log_count - 1);
  write_chart(sources, run.rows, title, run.chart.staging.stream);
  return commit_replacement(run.chart);
}

// The report, the coverage and the moves on standard output. Returns 0,
// or 1 after a failure; `moved` is the number of moves.
int write_report_outputs(const report_sources& sources, const vistal_options& options,
                         vistal_run& run, int* moved) {
  const report_form form = options.csv ? report_form::csv : report_form::plain;
  const char* path = options.log_paths[0];
  build_rows(sources, run.rows);
  if (write_report(sources, run.rows, path, form) != 0) return 1;
  if (sources.microcode != nullptr) write_coverage(sources, path, form);
  if (sources.baseline != nullptr) *moved = write_moves(sources, options.threshold, path, form);
  return 0;
}

}  // namespace

int run_vistal(const vistal_options& options, vistal_run& run) {
  if (options.svg_path != nullptr) {
    plan_replacement(options.svg_path, CHART_ROLE, run.chart);  // before a file takes a descriptor
    if (check_chart(options) != 0) return exit_status(1);
  }
  if (read_inputs(options, run) != 0) return exit_status(1);
  if (options.fatal_warnings && run.total.total > 0) {
    const int warnings = give_warnings(options, run);
    if (warnings > 0) return exit_status(report_fatal_warnings(warnings));
  }
  const report_sources sources = {
      &run.total, options.microcode_path != nullptr ? &run.microcode : nullptr,
      options.baseline_path != nullptr ? &run.baseline : nullptr, options.by, options.counts};
  int moved = 0;
  if (write_report_outputs(sources, options, run, &moved) != 0) return exit_status(1);
  if (finish_standard_output() != 0) return 1;
  // The chart follows a complete report, so that a failed run leaves it as it was.
  if (options.svg_path != nullptr && write_chart_file(sources, options, run) != 0)
    return exit_status(1);
  if (!options.fatal_warnings) give_warnings(options, run);
  return moved > 0 ? MOVED_STATUS : 0;
}
