// vistal: the share of each opcode in an execution log of the processor.
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/report.h"

#include <cstdio>

constexpr const char* USAGE = "Usage:  vistal <filename>";

int main(int argc, char** argv) {
  guard_standard_descriptors();
  if (argc != 2) return exit_status(report_line("%s", USAGE));
  const char* path = argv[1];
  if (print_help_or_version(path, "vistal", USAGE)) return exit_status(0);
  std::FILE* log = open_for_reading(path);
  if (log == nullptr) return exit_status(report_line("Error opening %s.", shown_name(path).text));
  static log_readers readers;
  opcode_tally tally;
  clear_tally(&tally);
  const int failed = count_log(log, path, readers, readers_for_this_machine(), &tally);
  std::fclose(log);
  if (failed != 0 || write_report(&tally) != 0) return exit_status(1);
  if (finish_standard_output() != 0) return 1;
  write_log_warnings(&tally, readers.left_over, path);  // once the report is complete
  return 0;
}
