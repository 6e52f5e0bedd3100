#include "romfill/template_warnings.h"

#include "common/message.h"

#include <cstdarg>
#include <cstdio>

void add_warning(template_input& input, int line, bool after_last_region, const char* format, ...) {
  if (input.warning_count == WARNINGS_MAX) return;
  template_warning& warning = input.warnings[input.warning_count++];
  warning.line = line;
  warning.after_last_region = after_last_region;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(warning.text, sizeof warning.text, format, arguments);
  va_end(arguments);
}

void drop_warnings_after_last_region(template_input& input) {
  int kept = 0;
  for (int i = 0; i < input.warning_count; ++i)
    if (!input.warnings[i].after_last_region) input.warnings[kept++] = input.warnings[i];
  input.warning_count = kept;
}

int write_template_warnings(const template_input& input, const char* rom_path,
                            const char* template_path, const char* output_path) {
  int warnings = 0;
  for (int i = 0; i < input.warning_count; ++i)
    warnings += report_warning(output_path, at_line(template_path, input.warnings[i].line), "%s",
                               input.warnings[i].text);
  if (input.image_empty)
    warnings +=
        report_warning(output_path, about_file(rom_path),
                       "'%s' is empty; the region holds no table.", shown_name(rom_path).text);
  if (!input.has_region)
    warnings += report_warning(output_path, about_file(template_path),
                               "'%s' has no --start_of_rom line; it was copied without a table.",
                               shown_name(template_path).text);
  return warnings;
}
