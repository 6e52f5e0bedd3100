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

// The formatted text and a line feed, cut to MESSAGE_SIZE bytes at a
// character boundary with "..." before the line feed.
void format_line(message_line& line, const char* format, va_list arguments) {
  const std::size_t room = MESSAGE_SIZE - 1;  // for the text; the last byte is the line feed
  int wanted = std::vsnprintf(line.text, MESSAGE_SIZE, format, arguments);
  if (wanted < 0) wanted = 0;
  std::size_t length;
  if (std::size_t(wanted) <= room) {
    length = std::size_t(wanted);
  } else {
    length = room - CUT_MARK_LENGTH;
    while (length > 0 && is_continuation(static_cast<unsigned char>(line.text[length]))) --length;
    std::memcpy(line.text + length, CUT_MARK, CUT_MARK_LENGTH);
    length += CUT_MARK_LENGTH;
  }
  line.text[length++] = '\n';
  line.length = length;
}

// The formatted text of a message, without its line feed, for the forms
// that are made of it.
void format_message_text(message_line& text, const char* format, va_list arguments) {
  format_line(text, format, arguments);
  text.text[--text.length] = '\0';
}

KIT_PRINTF_FORMAT(2, 3) void format_text(message_line& line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  format_line(line, format, arguments);
  va_end(arguments);
}

// Standard output is a stream that the programs also print to: the line
// goes into its emptied buffer, which it fits, and so out in one write (at
// its line feed on a terminal, else when the program finishes its output).
void put_on_standard_output(const message_line& line) {
  std::fflush(stdout);
  write_to_stream(stdout, line.text, line.length);
}

void put_on_standard_error(const message_line& line) {
  write_to_descriptor(2, line.text, line.length);
}

// The words that name the place before a message's text: on standard
// output ("line N: "), or after "FILE:N: KIND: " on standard error.
struct place_words {
  char text[MESSAGE_SIZE + 64];  // a shown name and the words around it; the line cuts it
};

place_words words_of_place(const message_place& place, bool diagnostic) {
  place_words words;
  words.text[0] = '\0';
  switch (place.named) {
    case place_named::in_text:
      break;
    case place_named::line:
      if (!diagnostic) std::snprintf(words.text, sizeof words.text, "line %d: ", place.line);
      break;
    case place_named::line_and_column:
      if (diagnostic)
        std::snprintf(words.text, sizeof words.text, "column %d: ", place.column);
      else
        std::snprintf(words.text, sizeof words.text, "line %d, column %d: ", place.line,
                      place.column);
      break;
    case place_named::line_of_file:
    case place_named::line_of_file_as_subject:
      std::snprintf(words.text, sizeof words.text, "line %d of '%s'%s", place.line,
                    shown_name(place.file).text,
                    place.named == place_named::line_of_file ? ": " : " ");
      break;
  }
  return words;
}

// "Error:  " and the text, the place named before it.
void format_classic(message_line& line, const message_place& place, const char* text) {
  format_text(line, "Error:  %s%s", words_of_place(place, false).text, text);
}

// "FILE:LINE: KIND: TEXT", "FILE: KIND: TEXT" or "PROGRAM: KIND: TEXT".
void format_diagnostic(message_line& line, const message_place& place, const char* kind,
                       const char* text) {
  const place_words words = words_of_place(place, true);
  if (place.file == nullptr) {
    format_text(line, "%s: %s: %s", PROGRAM_NAME, kind, text);
  } else if (place.line > 0) {
    format_text(line, "%s:%d: %s: %s%s", shown_name(place.file).text, place.line, kind, words.text,
                text);
  } else {
    format_text(line, "%s: %s: %s%s", shown_name(place.file).text, kind, words.text, text);
  }
}

// A failure: the line of today on standard output, the diagnostic on
// standard error; one of them alone where the two are one file, or where
// standard error is closed.
void put_failure(const message_line& classic, const message_line& diagnostic) {
  bool error_open = standard_error_is_open();
  if (!error_open || standard_error_is_separate()) put_on_standard_output(classic);
  if (error_open) put_on_standard_error(diagnostic);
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

int report_error(message_place place, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  message_line text;
  format_message_text(text, format, arguments);
  va_end(arguments);
  message_line classic, diagnostic;
  format_classic(classic, place, text.text);
  format_diagnostic(diagnostic, place, "error", text.text);
  put_failure(classic, diagnostic);
  return 1;
}

int report_open_failure(const char* path, int error_number, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  message_line classic, diagnostic;
  format_line(classic, format, arguments);
  va_end(arguments);
  format_text(diagnostic, "%s: error: cannot open (%s)", shown_name(path).text,
              std::strerror(error_number != 0 ? error_number : ENOENT));
  put_failure(classic, diagnostic);
  return 1;
}

int report_temporary_file_failure(int error_number) {
  message_line classic, diagnostic;
  format_text(classic, "Error opening temp file.");
  format_text(diagnostic, "%s: error: cannot make a temporary file (%s)", PROGRAM_NAME,
              std::strerror(error_number != 0 ? error_number : EIO));
  put_failure(classic, diagnostic);
  return 1;
}

int report_usage(const char* usage) {
  message_line line;
  format_text(line, "%s", usage);
  put_failure(line, line);
  return 1;
}

void print_line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  message_line line;
  format_line(line, format, arguments);
  va_end(arguments);
  put_on_standard_output(line);
}

bool print_help_or_version(const char* argument, const char* usage) {
  if (std::strcmp(argument, "--help") == 0) {
    print_line("%s", usage);
    return true;
  }
  if (std::strcmp(argument, "--version") == 0) {
    print_line("%s %s", PROGRAM_NAME, KIT_VERSION);
    return true;
  }
  return false;
}

namespace {

// A warning or a note on standard error, under the rule of the header.
void put_remark(const char* output_path, message_place place, const char* kind, const char* format,
                va_list arguments) {
  if (standard_error_is_output(output_path)) return;
  message_line text;
  format_message_text(text, format, arguments);
  message_line diagnostic;
  format_diagnostic(diagnostic, place, kind, text.text);
  put_on_standard_error(diagnostic);
}

}  // namespace

int report_warning(const char* output_path, message_place place, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_remark(output_path, place, "warning", format, arguments);
  va_end(arguments);
  return 1;
}

void report_note(const char* output_path, message_place place, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  put_remark(output_path, place, "note", format, arguments);
  va_end(arguments);
}

int report_fatal_warnings(int count) {
  return report_error(ABOUT_PROGRAM, "%d warning%s with --fatal-warnings.", count,
                      count == 1 ? "" : "s");
}

void say_on_standard_error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  message_line line;
  format_line(line, format, arguments);
  va_end(arguments);
  put_on_standard_error(line);
}

int report_read_failure(const char* path, int error_number) {
  return report_error(about_file(path), "Can't read '%s' (%s).", shown_name(path).text,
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
