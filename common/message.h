// Every message of the tools goes out through here, so that a failing
// procedure ends with `return report_error(...)`. A failure is one line on
// standard output and, so that a makefile shows it when standard output is
// redirected, the same line on standard error, unless standard error is
// closed or is the same file as standard output.
#pragma once

// The C library's printf rules, also on Windows, where the programs use
// mingw's standard printf rather than the system's.
#if defined(__MINGW32__)
#define KIT_PRINTF_FORMAT(format_index, first_argument) \
  [[gnu::format(gnu_printf, format_index, first_argument)]]
#else
#define KIT_PRINTF_FORMAT(format_index, first_argument) \
  [[gnu::format(printf, format_index, first_argument)]]
#endif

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

// Writes "Warning:  ", the formatted text and a line feed on standard error.
KIT_PRINTF_FORMAT(1, 2) void report_warning(const char* format, ...);

// "Error:  Can't read '<path>' (<reason>).", the reason from `error_number`
// (an errno value; 0 when the library gave none). Returns 1.
int report_read_failure(const char* path, int error_number);
