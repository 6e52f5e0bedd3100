// trelm: fills the ROM regions of a VHDL template from a binary ROM image.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "romfill/fill.h"

constexpr const char* USAGE = "Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]";

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 1) {
    print_line("%s", USAGE);
    return exit_status(0);  // the usage text asked for by giving nothing
  }
  if (argc == 2 && print_help_or_version(argv[1], USAGE)) return exit_status(0);
  if (check_option_words(argc, argv, nullptr, 0, USAGE) != 0) return exit_status(1);
  if (argc < 3 || argc > 4) return exit_status(report_usage(USAGE));
  static template_input input;
  if (read_source_date(input.source_date) != 0) return exit_status(1);
  return exit_status(fill(input, argv[1], argv[2], argv[argc - 1], argc == 3));
}
