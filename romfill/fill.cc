#include "romfill/fill.h"

#include "common/files.h"
#include "common/message.h"
#include "romfill/staged_output.h"
#include "romfill/time_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The image is only read: neither the output nor the template may be it,
// however the paths spell it.
int check_image_apart(const char* rom_path, const char* template_path, const char* output_path) {
  if (same_regular_file(output_path, rom_path))
    return report_error(about_file(output_path), "the output '%s' is the ROM image '%s'.",
                        shown_name(output_path).text, shown_name(rom_path).text);
  if (same_regular_file(template_path, rom_path))
    return report_error(about_file(template_path), "the template '%s' is the ROM image '%s'.",
                        shown_name(template_path).text, shown_name(rom_path).text);
  return 0;
}

// The template, read through the locked output when it is that file.
std::FILE* open_template(staged_output& stage, const char* template_path, const char* output_path,
                         bool in_place) {
  if (in_place && same_regular_file(template_path, output_path))
    return open_template_in_place(stage, template_path, output_path);
  std::FILE* file = open_for_reading(template_path);
  if (file == nullptr)
    report_open_failure(template_path, errno, "Error opening '%s'.",
                        shown_name(template_path).text);
  return file;
}

}  // namespace

int fill(template_input& input, const char* rom_path, const char* template_path,
         const char* output_path, bool in_place) {
  if (check_image_apart(rom_path, template_path, output_path) != 0) return 1;
  in_place = in_place || same_regular_file(template_path, output_path);
  staged_output stage;
  plan_output(output_path, stage);  // before any file takes a descriptor it may name
  std::FILE* template_file = open_template(stage, template_path, output_path, in_place);
  if (template_file == nullptr) return 1;
  int result = open_staged_output(stage);
  if (result == 0)
    result = fill_template(input, rom_path, template_file, template_path, stage.staging.stream,
                           output_path);
  std::fclose(template_file);
  // A file rewritten in place that has no region was most likely given by
  // mistake (an image, arguments swapped): it is left as it is.
  if (result == 0 && in_place) result = check_something_to_fill(input, template_path);
  if (result != 0) {
    discard_staged_output(stage);
    return 1;
  }
  if (commit_staged_output(stage, output_path) != 0) return 1;
  write_template_warnings(input, rom_path, template_path, output_path);
  return 0;
}

int read_source_date(long long& seconds) {
  seconds = -1;
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return 0;
  long long value = 0;  // past SOURCE_DATE_MAX once it cannot be taken
  for (const char* c = text; *c != '\0' && value <= SOURCE_DATE_MAX; ++c)
    value = *c >= '0' && *c <= '9' ? value * 10 + (*c - '0') : SOURCE_DATE_MAX + 1;
  if (value > SOURCE_DATE_MAX)
    return report_error(ABOUT_PROGRAM,
                        "SOURCE_DATE_EPOCH is not a number of seconds from 0 to %lld.",
                        SOURCE_DATE_MAX);
  seconds = value;
  return 0;
}
