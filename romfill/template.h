// Template processor: copies a VHDL template, obeys its directive lines and
// fills every region that starts at "--start_of_rom" with the ROM table.
#pragma once

#include "common/line_reader.h"
#include "common/message.h"
#include "romfill/rom_table.h"

#include <cstdio>

// A warning of a fill, kept until the filled text is in place: a line whose
// first word looks like a directive but is none, a width read from a word
// with more after its number, a directive after the last region, an image
// that ends in a partial word.
constexpr int WARNINGS_MAX = 100;  // kept for a run; later ones are not shown
struct template_warning {
  int line;                 // of the template
  bool after_last_region;   // a directive that a later region would make count
  char text[MESSAGE_SIZE];  // without its place
};

// What one fill works in, and what it found for the warnings. Only text is
// a template: UTF-16, a zero byte or line ends of bare carriage returns are
// refused. Of a line longer than TEMPLATE_LINE_SIZE - 1 bytes, only those
// first bytes are looked at for a directive; the whole line is copied.
struct template_input {
  line_reader reader;
  rom_image image;
  long long source_date;  // seconds for the time line, or -1 for the current local time
  bool has_region;
  bool image_empty;  // a region was filled from an empty image
  int warning_count;
  template_warning warnings[WARNINGS_MAX];  // in line order
  int misspelt_start_line;                  // the first line that resembles --start_of_rom, or 0
  char misspelt_start[TEMPLATE_LINE_SIZE];  // its first word
};

// Reads the whole template from `template_file` and writes the filled text
// to `out`, every region from the image at `rom_path`. The paths only name
// the files in messages. Settings start at their initial values. Returns 0,
// or 1 after printing one error line.
int fill_template(template_input& input, const char* rom_path, std::FILE* template_file,
                  const char* template_path, std::FILE* out, const char* output_path);

// A template that is rewritten in place must have a region to fill: 0, or
// 1 after its error line (naming a line that resembles a start, if any).
int check_something_to_fill(const template_input& input, const char* template_path);

// Writes the warnings of a fill that succeeded on standard error, once its
// output is in place (with --fatal-warnings, before it would be): those of
// lines in line order, then an empty image and a template without a region.
// Returns their number, those left out included.
int write_template_warnings(const template_input& input, const char* rom_path,
                            const char* template_path, const char* output_path);
