#include "opstats/run.h"

#include "common/compression.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/count.h"
#include "opstats/report.h"

#include <cstring>

bool read_options(int argc, char** argv, vistal_options& options) {
  options = {false, false, nullptr};
  int i = 1;
  for (; i < argc - 1; ++i) {
    bool* flag = std::strcmp(argv[i], "--csv") == 0              ? &options.csv
                 : std::strcmp(argv[i], "--fatal-warnings") == 0 ? &options.fatal_warnings
                                                                 : nullptr;
    if (flag == nullptr || *flag) return false;
    *flag = true;
  }
  if (i != argc - 1 || std::strncmp(argv[i], "--", 2) == 0) return false;
  options.log_path = argv[i];
  return true;
}

int report_log(const vistal_options& options, std::FILE* log, log_readers& readers) {
  const char* path = options.log_path;
  opcode_tally tally;
  clear_tally(&tally);
  if (const char* format = compression_of(log, path))
    return exit_status(report_compressed(path, format));
  if (count_log(log, path, readers, readers_for_this_machine(), &tally) != 0) return exit_status(1);
  if (options.fatal_warnings && tally.total > 0) {
    const int warnings = write_log_warnings(&tally, readers.left_over, path);
    if (warnings > 0) return exit_status(report_fatal_warnings(warnings));
  }
  if (write_report(&tally, path, options.csv ? report_form::csv : report_form::plain) != 0)
    return exit_status(1);
  if (finish_standard_output() != 0) return 1;
  if (!options.fatal_warnings) write_log_warnings(&tally, readers.left_over, path);
  return 0;
}
