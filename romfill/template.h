// Template processor: copies a VHDL template, obeys its directive lines and
// fills every region that starts at "--start_of_rom" with the ROM table.
#pragma once

#include "romfill/rom_table.h"

#include <cstdio>

// Reads the whole template from `template_file` and writes the filled text
// to `out`. The paths only name the files in messages. Settings start at
// their initial values. Returns 0, or 1 after printing one error line.
int fill_template(const char* rom_path, std::FILE* template_file, const char* template_path,
                  std::FILE* out, const char* output_path);
