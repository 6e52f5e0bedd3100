#include "common/command_line.h"

#include "common/message.h"

#include <cstring>

namespace {

const program_option* find_option(const char* word, const program_option* options,
                                  std::size_t option_count) {
  for (std::size_t i = 0; i < option_count; ++i)
    if (std::strcmp(word, options[i].word) == 0) return &options[i];
  return nullptr;
}

bool is_option_word(const char* word) { return std::strncmp(word, "--", 2) == 0; }

bool is_help_or_version(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "--version") == 0;
}

int report_unknown_option(const char* word) {
  return report_error(ABOUT_PROGRAM, "unknown option '%s'; a file of that name is ./%s.",
                      shown_name(word).text, shown_name(word).text);
}

}  // namespace

int check_option_words(int argc, char** argv, const program_option* options,
                       std::size_t option_count, const char* usage) {
  bool before_files = true;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    const program_option* option = find_option(word, options, option_count);
    const bool known = option != nullptr || is_help_or_version(word);
    if (before_files && known) {
      if (option == nullptr) return report_usage(usage);  // --help or --version with more
      if (option->takes_file) ++i;                        // its file, whatever its name
    } else if (is_option_word(word)) {
      if (!known) return report_unknown_option(word);
      return report_error(ABOUT_PROGRAM, "option '%s' comes after the files; options come first.",
                          word);
    } else {
      before_files = false;
    }
  }
  return 0;
}
