#include "common/message.h"

#include "common/files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char CUT_MARK[] = "...";
constexpr std::size_t CUT_MARK_LENGTH = sizeof CUT_MARK - 1;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct message_line {
  char text[MESSAGE_SIZE];
  std::size_t length;  // the line feed included
};

// The prefix, the formatted text and a line feed, cut to MESSAGE_SIZE bytes
// at a character boundary with "..." before the line feed.
void format_line(message_line& line, const char* prefix, const char* format, va_list arguments) {
  const std::size_t room = MESSAGE_SIZE - 1;  // for the text; the last byte is the line feed
  std::size_t length = std::strlen(prefix);
  std::memcpy(line.text, prefix, length);
  int wanted = std::vsnprintf(line.text + length, MESSAGE_SIZE - length, format, arguments);
  if (wanted < 0) wanted = 0;
  if (std::size_t(wanted) <= room - length) {
    length += std::size_t(wanted);
  } else {
    length = room - CUT_MARK_LENGTH;
    while (length > 0 && is_continuation(static_cast<unsigned char>(line.text[length]))) --length;
    std::memcpy(line.text + length, CUT_MARK, CUT_MARK_LENGTH);
    length += CUT_MARK_LENGTH;
  }
  line.text[length++] = '\n';
  line.length = length;
}

// Standard output is a stream that the programs also print to: the line
// goes into its emptied buffer, which it fits, and so out in one write (at
// its line feed on a terminal, else when the program finishes its output).
void put_on_standard_output(const message_line& line) {
  std::fflush(stdout);
  std::fwrite(line.text, 1, line.length, stdout);
}

void put_on_standard_error(const message_line& line) {
  write_to_descriptor(2, line.text, line.length);
}

// A failure's line on standard output and, where it is another file, on
// standard error.
void put_failure(const char* prefix, const char* format, va_list arguments) {
  message_line line;
  format_line(line, prefix, format, arguments);
  put_on_standard_output(line);
  if (standard_error_is_separate()) put_on_standard_error(line);
}

// The length of the valid UTF-8 character at `c`, 0 when there is none.
std::size_t utf8_length(const unsigned char* c) {
  if (c[0] < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c[0] >= 0xC2 && c[0] <= 0xDF) {
    length = 2;
  } else if (c[0] >= 0xE0 && c[0] <= 0xEF) {
    length = 3;
    if (c[0] == 0xE0) low = 0xA0;   // no overlong form
    if (c[0] == 0xED) high = 0x9F;  // no surrogate
  } else if (c[0] >= 0xF0 && c[0] <= 0xF4) {
    length = 4;
    if (c[0] == 0xF0) low = 0x90;
    if (c[0] == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (c[1] < low || c[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!is_continuation(c[i])) return 0;
  return length;
}

bool is_shown_as_it_is(const unsigned char* c, std::size_t length) {
  if (length == 1) return c[0] >= 0x20 && c[0] != 0x7F;
  return length > 1 && !(c[0] == 0xC2 && c[1] < 0xA0);  // U+0080 to U+009F are controls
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
  message_line line;
  format_line(line, "", format, arguments);
  va_end(arguments);
  put_on_standard_output(line);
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

void report_warning(const char* output_path, const char* format, ...) {
  if (standard_error_is_output(output_path)) return;
  va_list arguments;
  va_start(arguments, format);
  message_line line;
  format_line(line, "Warning:  ", format, arguments);
  va_end(arguments);
  put_on_standard_error(line);
}

void say_on_standard_error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  message_line line;
  format_line(line, "", format, arguments);
  va_end(arguments);
  put_on_standard_error(line);
}

int report_read_failure(const char* path, int error_number) {
  return report_error("Can't read '%s' (%s).", shown_name(path).text,
                      std::strerror(error_number != 0 ? error_number : EIO));
}

shown_name_text shown_name(const char* name) {
  shown_name_text shown;
  char* out = shown.text;
  char* const end = shown.text + MESSAGE_SIZE - 1;
  const unsigned char* c = reinterpret_cast<const unsigned char*>(name);
  while (*c != '\0') {
    std::size_t length = utf8_length(c);
    if (is_shown_as_it_is(c, length)) {
      if (out + length > end) break;
      std::memcpy(out, c, length);
      out += length;
      c += length;
    } else {
      if (out + 4 > end) break;
      std::snprintf(out, 5, "\\x%02X", *c++);
      out += 4;
    }
  }
  *out = '\0';
  return shown;
}
