// Template processor: copies a VHDL template, obeys its directive lines and
// fills every region that starts at "--start_of_rom" with the ROM table.
#pragma once

#include "common/line_reader.h"
#include "romfill/rom_table.h"

#include <cstdio>

// What one fill works in. The template is read in pieces of at most
// TEMPLATE_LINE_SIZE - 1 bytes, each ending at a line feed or where it is
// full; a piece knows its length, so a line holding a zero byte still
// counts as a line.
struct template_input {
  line_reader reader;
  rom_image image;
};

// Reads the whole template from `template_file` and writes the filled text
// to `out`, every region from the image at `rom_path`. The paths only name
// the files in messages. Settings start at their initial values. Returns 0,
// or 1 after printing one error line.
int fill_template(template_input& input, const char* rom_path, std::FILE* template_file,
                  const char* template_path, std::FILE* out, const char* output_path);
