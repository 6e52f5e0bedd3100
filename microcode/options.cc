#include "microcode/options.h"

#include "common/command_line.h"
#include "common/message.h"

#include <cstring>
#include <iterator>

namespace {

constexpr program_option OPTIONS[] = {
    {"--codes", true},  {"--notice", true}, {"--fatal-warnings", false}, {"--locked", false},
    {"--prune", false}, {"--vhdl", false},  {"--testbench", true}};

bool* flag_of(const char* word, kelbro_options& options) {
  if (std::strcmp(word, "--fatal-warnings") == 0) return &options.fatal_warnings;
  if (std::strcmp(word, "--locked") == 0) return &options.locked;
  if (std::strcmp(word, "--prune") == 0) return &options.prune;
  if (std::strcmp(word, "--vhdl") == 0) return &options.vhdl;
  return nullptr;
}

const char** option_of(const char* word, kelbro_options& options) {
  if (std::strcmp(word, "--codes") == 0) return &options.codes_path;
  if (std::strcmp(word, "--notice") == 0) return &options.notice_path;
  if (std::strcmp(word, "--testbench") == 0) return &options.testbench_path;
  return nullptr;
}

// One option word at argv[i] and, for an option with a file, the file
// after it; the words it took, or 0 when it is none, is given twice or
// lacks its file.
int take_option(int argc, char** argv, int i, kelbro_options& options) {
  if (bool* flag = flag_of(argv[i], options)) {
    if (*flag) return 0;
    *flag = true;
    return 1;
  }
  const char** file = option_of(argv[i], options);
  if (file == nullptr || *file != nullptr || i + 1 == argc) return 0;
  *file = argv[i + 1];
  return 2;
}

}  // namespace

int read_options(int argc, char** argv, kelbro_options& options) {
  if (check_option_words(argc, argv, OPTIONS, std::size(OPTIONS), KELBRO_USAGE) != 0) return 1;
  options = {nullptr, nullptr, nullptr, nullptr, false, false, false, false};
  int i = 1;
  while (i < argc - 1 || (i < argc && std::strncmp(argv[i], "--", 2) == 0)) {
    const int taken = take_option(argc, argv, i, options);
    if (taken == 0) return report_usage(KELBRO_USAGE);
    i += taken;
  }
  if (i != argc - 1) return report_usage(KELBRO_USAGE);
  // --locked and --prune are ways of the codes file, and exclude each other.
  if ((options.locked || options.prune) &&
      (options.codes_path == nullptr || options.locked == options.prune))
    return report_usage(KELBRO_USAGE);
  options.table_path = argv[i];
  return 0;
}
