// vistal: the share of each opcode in an execution log of the processor.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/count.h"
#include "opstats/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

constexpr const char* USAGE = "Usage:  vistal <filename>";
constexpr const char* HELP =
    "Usage:  vistal [--csv] <filename>\n"
    "  --csv   the report as comma-separated lines: opcode,mnemonic,mode,count,percent";

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 2 && print_help_or_version(argv[1], HELP)) return exit_status(0);
  constexpr program_option OPTIONS[] = {{"--csv", false}};
  if (check_option_words(argc, argv, OPTIONS, std::size(OPTIONS), USAGE) != 0)
    return exit_status(1);
  const bool csv = argc >= 2 && std::strcmp(argv[1], "--csv") == 0;
  if (argc != (csv ? 3 : 2)) return exit_status(report_usage(USAGE));
  const char* path = argv[argc - 1];
  std::FILE* log = open_for_reading(path);
  if (log == nullptr)
    return exit_status(
        report_open_failure(path, errno, "Error opening %s.", shown_name(path).text));
  static log_readers readers;
  opcode_tally tally;
  clear_tally(&tally);
  const int failed = count_log(log, path, readers, readers_for_this_machine(), &tally);
  std::fclose(log);
  if (failed != 0 || write_report(&tally, path, csv ? report_form::csv : report_form::plain) != 0)
    return exit_status(1);
  if (finish_standard_output() != 0) return 1;
  write_log_warnings(&tally, readers.left_over, path);  // once the report is complete
  return 0;
}
