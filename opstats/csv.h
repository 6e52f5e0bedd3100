// Cells of the comma-separated lines vistal reads: an opcode summary's and
// an earlier report's.
#pragma once

#include <cstddef>

// The next cell of a comma-separated line at `at`, its quotes taken away
// (a doubled quote inside is one), into `cell` of `size` bytes (cut to
// fit); `at` moves past the comma after it. The `last` cell runs to the
// end of the line, commas and all. False for a quoted cell that does not
// end.
bool take_csv_cell(const char*& at, char* cell, std::size_t size, bool last);

// An opcode's cell, exactly two hexadecimal digits: its value, or -1.
int opcode_cell(const char* text);
