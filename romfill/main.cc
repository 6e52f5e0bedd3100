// trelm: fills the ROM regions of a VHDL template from a binary ROM image.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "romfill/fill.h"

#include <cstring>
#include <iterator>

constexpr const char* USAGE = "Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]";
constexpr const char* HELP =
    "Usage:\n    trelm  [--fatal-warnings] <rom file> <vhdl template>  [<vhdl output>]\n"
    "  --fatal-warnings  fail, leaving the output as it was, when the run gives a warning";
constexpr program_option OPTIONS[] = {{"--fatal-warnings", false}};

namespace {

// The option words before the files: 1, or 2 after --fatal-warnings;
// 0 when it is given twice.
int first_file(int argc, char** argv, bool* fatal_warnings) {
  *fatal_warnings = argc > 1 && std::strcmp(argv[1], "--fatal-warnings") == 0;
  if (!*fatal_warnings) return 1;
  return argc > 2 && std::strcmp(argv[2], "--fatal-warnings") == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 1) {
    print_line("%s", USAGE);
    return exit_status(0);  // the usage text asked for by giving nothing
  }
  if (argc == 2 && print_help_or_version(argv[1], HELP)) return exit_status(0);
  if (check_option_words(argc, argv, OPTIONS, std::size(OPTIONS), USAGE) != 0)
    return exit_status(1);
  bool fatal_warnings;
  const int first = first_file(argc, argv, &fatal_warnings);
  const int files = argc - first;
  if (first == 0 || files < 2 || files > 3) return exit_status(report_usage(USAGE));
  static template_input input;
  if (read_source_date(input.source_date) != 0) return exit_status(1);
  return exit_status(
      fill(input, argv[first], argv[first + 1], argv[argc - 1], files == 2, fatal_warnings));
}
