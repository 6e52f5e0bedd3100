// Every message of the tools goes out through here, so that a failing
// procedure ends with `return report_error(...)`. A failure is one line on
// standard output ("Error:  TEXT", what scripts have read for years) and
// the same failure on standard error in the form that editors and make
// logs read: "FILE:LINE: error: TEXT", "FILE: error: TEXT" or "PROGRAM:
// error: TEXT". When standard error is the same file as standard output (a
// terminal, 2>&1) only the second is written; when it is closed, only the
// first. Warnings go to standard error alone, in the same form. Each line
// reaches each stream in one write of at most MESSAGE_SIZE bytes, so that
// the lines of programs sharing one log never mix; a longer line is cut
// and ends in "...".
#pragma once

#include <cstddef>

// The C library's printf rules, also on Windows, where the programs use
// mingw's standard printf rather than the system's.
#if defined(__MINGW32__)
#define KIT_PRINTF_FORMAT(format_index, first_argument) \
  [[gnu::format(gnu_printf, format_index, first_argument)]]
#else
#define KIT_PRINTF_FORMAT(format_index, first_argument) \
  [[gnu::format(printf, format_index, first_argument)]]
#endif

constexpr std::size_t MESSAGE_SIZE = 4096;  // a message line with its line feed

// The installed name of the program, for the messages that belong to no
// file; each program's library defines it.
extern const char PROGRAM_NAME[];

// What a message is about, and how it is named in the two forms of the
// message; the text of the message names no place of its own:
//  - at_line: a line of a file, "line N: TEXT" on standard output and
//    "FILE:N: error: TEXT" on standard error;
//  - at_column: a line and a column, "line N, column C: TEXT" and
//    "FILE:N: error: column C: TEXT";
//  - at_line_of_file: a line of a file named with it, "line N of 'FILE':
//    TEXT" in both forms, after "FILE:N: error: " in the second; with
//    at_line_of_file_as_subject the text goes on the sentence: "line N of
//    'FILE' TEXT";
//  - about_file: a whole file, "TEXT" and "FILE: error: TEXT", or with a
//    line that the text names in its own words ("in line N"),
//    "FILE:N: error: TEXT";
//  - ABOUT_PROGRAM: the program itself, "TEXT" and "PROGRAM: error: TEXT".
enum class place_named { in_text, line, line_and_column, line_of_file, line_of_file_as_subject };
struct message_place {
  const char* file;  // as the user named it; null for the program
  int line;          // from 1; 0 for none
  int column;        // from 1; 0 for none
  place_named named;
};
constexpr message_place ABOUT_PROGRAM = {nullptr, 0, 0, place_named::in_text};
constexpr message_place about_file(const char* file, int line = 0) {
  return {file, line, 0, place_named::in_text};
}
constexpr message_place at_line(const char* file, int line) {
  return {file, line, 0, place_named::line};
}
constexpr message_place at_column(const char* file, int line, int column) {
  return {file, line, column, place_named::line_and_column};
}
constexpr message_place at_line_of_file(const char* file, int line) {
  return {file, line, 0, place_named::line_of_file};
}
constexpr message_place at_line_of_file_as_subject(const char* file, int line) {
  return {file, line, 0, place_named::line_of_file_as_subject};
}

// Writes the failure "Error:  " and the formatted text, as the header
// says. Returns 1.
KIT_PRINTF_FORMAT(2, 3) int report_error(message_place place, const char* format, ...);

// A file that cannot be opened: the formatted line on standard output as
// it stands ("Error opening file."), "FILE: error: cannot open (REASON)" on
// standard error, the reason from `error_number` (an errno value).
// Returns 1.
KIT_PRINTF_FORMAT(3, 4)
int report_open_failure(const char* path, int error_number, const char* format, ...);

// A temporary file that cannot be made: "Error opening temp file." and
// "PROGRAM: error: cannot make a temporary file (REASON)". Returns 1.
int report_temporary_file_failure(int error_number);

// Writes a usage text that ends the run with status 1, as it stands, on
// both streams as a failure. Returns 1.
int report_usage(const char* usage);

// Writes the formatted text and a line feed on standard output only: what
// a successful run prints (--help, --version, trelm's usage text).
KIT_PRINTF_FORMAT(1, 2) void print_line(const char* format, ...);

// With `argument` "--help" or "--version", prints `usage` or "PROGRAM_NAME
// <version>" on standard output and returns true; otherwise false.
bool print_help_or_version(const char* argument, const char* usage);

// Writes the warning in the form of the header on standard error, unless
// standard error is the same file as the output being written
// (`output_path`, or standard output when it is null) and no terminal: a
// warning never lands in an output, and a person at a terminal sees it.
// Returns 1, the warning counted whether it was written or not, so that
// --fatal-warnings counts every warning of a run.
KIT_PRINTF_FORMAT(3, 4)
int report_warning(const char* output_path, message_place place, const char* format, ...);

// Writes a note ("FILE:LINE: note: TEXT"): what the user asked for (a value
// new to the codes file got its code), said under the rule of warnings and
// never counted as one.
KIT_PRINTF_FORMAT(3, 4)
void report_note(const char* output_path, message_place place, const char* format, ...);

// "Error:  N warnings with --fatal-warnings." ("1 warning"), the failure
// of a run with --fatal-warnings that gave warnings. Returns 1.
int report_fatal_warnings(int count);

// Writes the formatted text and a line feed on standard error only: what
// the program says of itself while it works or after its output failed.
KIT_PRINTF_FORMAT(1, 2) void say_on_standard_error(const char* format, ...);

// "Error:  Can't read '<path>' (<reason>).", about the file, the reason
// from `error_number` (an errno value; 0 when the library gave none).
// Returns 1.
int report_read_failure(const char* path, int error_number);

// A file name or a word of an input as a message shows it: bytes below
// 0x20, 0x7F, the C1 controls and bytes that are no part of valid UTF-8 as
// \xHH, so that no control byte reaches a terminal and no line is split;
// other UTF-8 and a backslash (a Windows path) stay as they are. Cut where
// MESSAGE_SIZE ends.
struct shown_name_text {
  char text[MESSAGE_SIZE];
};
shown_name_text shown_name(const char* name);
