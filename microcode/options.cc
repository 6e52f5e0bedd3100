#include "microcode/options.h"

#include "common/command_line.h"
#include "common/message.h"

#include <cstring>
#include <iterator>

namespace {

constexpr program_option OPTIONS[] = {{"--codes", true}, {"--notice", true}};

const char** option_of(const char* word, kelbro_options& options) {
  if (std::strcmp(word, "--codes") == 0) return &options.codes_path;
  if (std::strcmp(word, "--notice") == 0) return &options.notice_path;
  return nullptr;
}

}  // namespace

int read_options(int argc, char** argv, kelbro_options& options) {
  if (check_option_words(argc, argv, OPTIONS, std::size(OPTIONS), KELBRO_USAGE) != 0) return 1;
  options = {nullptr, nullptr, nullptr};
  int i = 1;
  for (const char** option; i < argc && (option = option_of(argv[i], options)) != nullptr; i += 2) {
    if (*option != nullptr || i + 1 == argc) return report_usage(KELBRO_USAGE);  // twice, or bare
    *option = argv[i + 1];
  }
  if (i != argc - 1) return report_usage(KELBRO_USAGE);
  options.table_path = argv[i];
  return 0;
}
