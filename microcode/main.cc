// kelbro_verilog: writes the microcode table given on the command line as the
// Verilog control ROM of the core, followed by its opcode summary.
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "microcode/options.h"
#include "microcode/run.h"

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 2 && print_help_or_version(argv[1], KELBRO_HELP)) return exit_status(0);
  kelbro_options options;
  if (read_options(argc, argv, options) != 0) return exit_status(1);
  static kelbro_run run;
  return run_kelbro(options, run);
}
