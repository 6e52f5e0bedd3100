#include "opstats/options.h"

#include "common/message.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool* flag_of(const char* word, vistal_options& options) {
  if (std::strcmp(word, "--csv") == 0) return &options.csv;
  if (std::strcmp(word, "--counts") == 0) return &options.counts;
  if (std::strcmp(word, "--fatal-warnings") == 0) return &options.fatal_warnings;
  return nullptr;
}

// The values of the options that take one, in the order of VISTAL_OPTIONS.
struct option_values {
  const char* by;
  const char* threshold;
};

const char** value_of(const char* word, vistal_options& options, option_values& values) {
  if (std::strcmp(word, "--by") == 0) return &values.by;
  if (std::strcmp(word, "--microcode") == 0) return &options.microcode_path;
  if (std::strcmp(word, "--baseline") == 0) return &options.baseline_path;
  if (std::strcmp(word, "--threshold") == 0) return &values.threshold;
  if (std::strcmp(word, "--svg") == 0) return &options.svg_path;
  return nullptr;
}

// The words one option at argv[i] takes, or 0 when it is none, is given
// twice or lacks its value.
int take_option(int argc, char** argv, int i, vistal_options& options, option_values& values) {
  if (bool* flag = flag_of(argv[i], options)) {
    if (*flag) return 0;
    *flag = true;
    return 1;
  }
  const char** value = value_of(argv[i], options, values);
  if (value == nullptr || *value != nullptr || i + 1 == argc) return 0;
  *value = argv[i + 1];
  return 2;
}

int take_values(const option_values& values, vistal_options& options) {
  if (values.by != nullptr) {
    if (std::strcmp(values.by, "mnemonic") == 0) {
      options.by = report_grouping::mnemonic;
    } else if (std::strcmp(values.by, "mode") == 0) {
      options.by = report_grouping::mode;
    } else {
      return report_error(ABOUT_PROGRAM, "--by takes mnemonic or mode, not '%s'.",
                          shown_name(values.by).text);
    }
  }
  if ((options.baseline_path == nullptr) != (values.threshold == nullptr))
    return report_error(ABOUT_PROGRAM, "--baseline and --threshold come together.");
  if (values.threshold != nullptr) {
    char* end;
    errno = 0;
    options.threshold = std::strtod(values.threshold, &end);
    if (end == values.threshold || *end != '\0' || errno != 0 ||
        !std::isfinite(options.threshold) || options.threshold < 0)
      return report_error(ABOUT_PROGRAM,
                          "--threshold takes percentage points (such as 0.5), not '%s'.",
                          shown_name(values.threshold).text);
  }
  return 0;
}

int check_logs(const vistal_options& options) {
  if (options.log_count > LOGS_MAX)
    return report_error(ABOUT_PROGRAM, "%d logs, more than %d; count them in several runs.",
                        options.log_count, LOGS_MAX);
  bool standard_input = false;
  for (int i = 0; i < options.log_count; ++i) {
    if (std::strcmp(options.log_paths[i], "-") != 0) continue;
    if (standard_input) return report_error(ABOUT_PROGRAM, "'-' (standard input) is given twice.");
    standard_input = true;
  }
  return 0;
}

}  // namespace

int read_options(int argc, char** argv, vistal_options& options) {
  options = {false,   false,   false, report_grouping::opcode, nullptr, nullptr, 0,
             nullptr, nullptr, 0};
  option_values values = {nullptr, nullptr};
  int i = 1;
  while (i < argc && std::strncmp(argv[i], "--", 2) == 0) {
    const int taken = take_option(argc, argv, i, options, values);
    if (taken == 0) return report_usage(VISTAL_USAGE);
    i += taken;
  }
  if (i == argc) return report_usage(VISTAL_USAGE);
  options.log_paths = argv + i;
  options.log_count = argc - i;
  if (take_values(values, options) != 0) return 1;
  return check_logs(options);
}
