#include "microcode/options.h"

#include "common/command_line.h"
#include "common/message.h"

#include <cstring>
#include <iterator>

namespace {

constexpr program_option OPTIONS[] = {
    {"--codes", true}, {"--notice", true}, {"--fatal-warnings", false}};

const char** option_of(const char* word, kelbro_options& options) {
  if (std::strcmp(word, "--codes") == 0) return &options.codes_path;
  if (std::strcmp(word, "--notice") == 0) return &options.notice_path;
  return nullptr;
}

// One option word at argv[i] and, for an option with a file, the file
// after it; the words it took, or 0 when it is none, is given twice or
// lacks its file.
int take_option(int argc, char** argv, int i, kelbro_options& options) {
  if (std::strcmp(argv[i], "--fatal-warnings") == 0) {
    if (options.fatal_warnings) return 0;
    options.fatal_warnings = true;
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
  options = {nullptr, nullptr, nullptr, false};
  int i = 1;
  while (i < argc - 1 || (i < argc && std::strncmp(argv[i], "--", 2) == 0)) {
    const int taken = take_option(argc, argv, i, options);
    if (taken == 0) return report_usage(KELBRO_USAGE);
    i += taken;
  }
  if (i != argc - 1) return report_usage(KELBRO_USAGE);
  options.table_path = argv[i];
  return 0;
}
