// vistal: the share of each opcode in execution logs of the processor.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "opstats/options.h"
#include "opstats/run.h"

#include <iterator>

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 2 && print_help_or_version(argv[1], VISTAL_HELP)) return exit_status(0);
  if (check_option_words(argc, argv, VISTAL_OPTIONS, std::size(VISTAL_OPTIONS), VISTAL_USAGE) != 0)
    return exit_status(1);
  vistal_options options;
  if (read_options(argc, argv, options) != 0) return exit_status(1);
  static vistal_run run;  // a buffer per core and a tally per log: too large for a stack
  return run_vistal(options, run);
}
