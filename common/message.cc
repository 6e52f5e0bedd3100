#include "common/message.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

void put_line(const char* prefix, const char* format, va_list arguments) {
  std::fputs(prefix, stdout);
  std::vprintf(format, arguments);
  std::fputc('\n', stdout);
}

}  // namespace

int report_error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_line("Error:  ", format, arguments);
  va_end(arguments);
  return 1;
}

int report_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_line("", format, arguments);
  va_end(arguments);
  return 1;
}

int report_read_failure(const char* path, int error_number) {
  return report_error("Can't read '%s' (%s).", path,
                      std::strerror(error_number != 0 ? error_number : EIO));
}
