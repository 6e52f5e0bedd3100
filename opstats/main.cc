// vistal: the share of each opcode in an execution log of the processor.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/run.h"

#include <cerrno>
#include <cstdio>
#include <iterator>

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 2 && print_help_or_version(argv[1], VISTAL_HELP)) return exit_status(0);
  if (check_option_words(argc, argv, VISTAL_OPTIONS, std::size(VISTAL_OPTIONS), VISTAL_USAGE) != 0)
    return exit_status(1);
  vistal_options options;
  if (!read_options(argc, argv, options)) return exit_status(report_usage(VISTAL_USAGE));
  std::FILE* log = open_input(options.log_path);
  if (log == nullptr)
    return exit_status(report_open_failure(options.log_path, errno, "Error opening %s.",
                                           shown_name(options.log_path).text));
  static log_readers readers;  // a buffer per core: too large for a stack
  const int status = report_log(options, log, readers);
  std::fclose(log);
  return status;
}
