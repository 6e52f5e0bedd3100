// Every message of the tools goes out through here, so that a failing
// procedure ends with `return report_error(...)`. A failure is one line on
// standard output and, so that a makefile shows it when standard output is
// redirected, the same line on standard error, unless standard error is
// closed or is the same file as standard output. Each line reaches each
// stream in one write of at most MESSAGE_SIZE bytes, so that the lines of
// programs sharing one log never mix; a longer line is cut and ends in
// "...".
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

// Writes "Error:  ", the formatted text and a line feed. Returns 1.
KIT_PRINTF_FORMAT(1, 2) int report_error(const char* format, ...);

// Writes the formatted text of a failure as it stands ("Error opening
// ...", a usage text that ends the run with status 1) and a line feed.
// Returns 1.
KIT_PRINTF_FORMAT(1, 2) int report_line(const char* format, ...);

// Writes the formatted text and a line feed on standard output only: what
// a successful run prints (--help, --version, trelm's usage text).
KIT_PRINTF_FORMAT(1, 2) void print_line(const char* format, ...);

// With `argument` "--help" or "--version", prints `usage` or "<program>
// <version>" on standard output and returns true; otherwise false.
bool print_help_or_version(const char* argument, const char* program, const char* usage);

// Writes "Warning:  ", the formatted text and a line feed on standard
// error, unless standard error is the same file as the output being written
// (`output_path`, or standard output when it is null) and no terminal: a
// warning never lands in an output, and a person at a terminal sees it.
KIT_PRINTF_FORMAT(2, 3) void report_warning(const char* output_path, const char* format, ...);

// Writes the formatted text and a line feed on standard error only: what
// the program says of itself while it works or after its output failed.
KIT_PRINTF_FORMAT(1, 2) void say_on_standard_error(const char* format, ...);

// "Error:  Can't read '<path>' (<reason>).", the reason from `error_number`
// (an errno value; 0 when the library gave none). Returns 1.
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
