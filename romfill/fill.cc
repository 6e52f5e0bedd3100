#include "romfill/fill.h"

#include "common/files.h"
#include "common/message.h"
#include "common/replacement.h"
#include "romfill/time_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// trelm's output, with its own files beside it named .trelm-*. A new output
// is renamed into place even where another run made one meanwhile: the
// last run's text wins, as it does for an output that was there.
constexpr replacement_role OUTPUT_ROLE = {".trelm-new-", ".trelm-old-", "Error opening '%s'.",
                                          false};

int report_template_unopened(const char* template_path) {
  return report_open_failure(template_path, errno, "Error opening '%s'.",
                             shown_name(template_path).text);
}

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

// The template that is also the output, opened and locked before it is read.
std::FILE* open_template_in_place(replacement& output, const char* template_path) {
  if (!open_and_lock_existing(output, template_path)) {
    report_template_unopened(template_path);
    return nullptr;
  }
  std::FILE* in = read_locked(output);
  if (in == nullptr) {
    report_template_unopened(template_path);
    discard_replacement(output);
  }
  return in;
}

// The template, read through the locked output when it is that file.
std::FILE* open_template(replacement& output, const char* template_path, const char* output_path,
                         bool in_place) {
  if (in_place && same_regular_file(template_path, output_path))
    return open_template_in_place(output, template_path);
  std::FILE* file = open_for_reading(template_path);
  if (file == nullptr) report_template_unopened(template_path);
  return file;
}

}  // namespace

int fill(template_input& input, const char* rom_path, const char* template_path,
         const char* output_path, bool in_place, bool fatal_warnings) {
  if (check_image_apart(rom_path, template_path, output_path) != 0) return 1;
  in_place = in_place || same_regular_file(template_path, output_path);
  replacement output;
  plan_replacement(output_path, OUTPUT_ROLE, output);  // before a file takes a descriptor it names
  std::FILE* template_file = open_template(output, template_path, output_path, in_place);
  if (template_file == nullptr) return 1;
  int result = open_staging(output);
  if (result == 0)
    result = fill_template(input, rom_path, template_file, template_path, output.staging.stream,
                           output_path);
  std::fclose(template_file);
  // A file rewritten in place that has no region was most likely given by
  // mistake (an image, arguments swapped): it is left as it is.
  if (result == 0 && in_place) result = check_something_to_fill(input, template_path);
  if (result == 0 && fatal_warnings) {
    const int warnings = write_template_warnings(input, rom_path, template_path, output_path);
    if (warnings > 0) result = report_fatal_warnings(warnings);
  }
  if (result != 0) {
    discard_replacement(output);
    return 1;
  }
  if (commit_replacement(output) != 0) return 1;
  if (!fatal_warnings) write_template_warnings(input, rom_path, template_path, output_path);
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
