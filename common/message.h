// Every message of the tools goes out through here, as one line on
// standard output, so that a failing procedure ends with
// `return report_error(...)`.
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

// Writes the formatted text as it stands ("Error opening ...", a usage
// text) and a line feed. Returns 1.
KIT_PRINTF_FORMAT(1, 2) int report_line(const char* format, ...);

// "Error:  Can't read '<path>' (<reason>).", the reason from `error_number`
// (an errno value; 0 when the library gave none). Returns 1.
int report_read_failure(const char* path, int error_number);
