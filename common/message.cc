#include "common/message.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

int report_error(const char* format, ...) {
  std::fputs("Error:  ", stdout);
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fputc('\n', stdout);
  return 1;
}

int report_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fputc('\n', stdout);
  return 1;
}

int report_read_failure(const char* path, int error_number) {
  return report_error("Can't read '%s' (%s).", path,
                      std::strerror(error_number != 0 ? error_number : EIO));
}
