#include "common/message.h"

#include "common/files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

void put_line(std::FILE* to, const char* prefix, const char* format, va_list arguments) {
  std::fputs(prefix, to);
  std::vfprintf(to, format, arguments);
  std::fputc('\n', to);
}

// A failure's line on standard output and, where it is another file, on
// standard error.
void put_failure(const char* prefix, const char* format, va_list arguments) {
  va_list again;
  va_copy(again, arguments);
  put_line(stdout, prefix, format, arguments);
  if (standard_error_is_separate()) put_line(stderr, prefix, format, again);
  va_end(again);
}

}  // namespace

int report_error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_failure("Error:  ", format, arguments);
  va_end(arguments);
  return 1;
}

int report_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_failure("", format, arguments);
  va_end(arguments);
  return 1;
}

void print_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_line(stdout, "", format, arguments);
  va_end(arguments);
}

bool print_help_or_version(const char* argument, const char* program, const char* usage) {
  if (std::strcmp(argument, "--help") == 0) {
    print_line("%s", usage);
    return true;
  }
  if (std::strcmp(argument, "--version") == 0) {
    print_line("%s %s", program, KIT_VERSION);
    return true;
  }
  return false;
}

void report_warning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_line(stderr, "Warning:  ", format, arguments);
  va_end(arguments);
}

int report_read_failure(const char* path, int error_number) {
  return report_error("Can't read '%s' (%s).", path,
                      std::strerror(error_number != 0 ? error_number : EIO));
}
