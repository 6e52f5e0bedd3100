// trelm: fills the ROM regions of a VHDL template from a binary ROM image.
#include "common/message.h"
#include "common/output.h"
#include "romfill/staged_output.h"
#include "romfill/template.h"

#include <cstdio>
#include <cstdlib>

constexpr const char* USAGE = "Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]";

// Fills the template at `template_path` from the image at `rom_path` and
// puts the filled text in place of `output_path` (which may be the template
// itself) once everything succeeded. Returns 0, or 1 after one message; the
// output is then as it was.
int fill(template_input& input, const char* rom_path, const char* template_path,
         const char* output_path) {
  staged_output stage;
  plan_output(output_path, stage);  // before any file takes a descriptor it may name
  std::FILE* template_file = std::fopen(template_path, "rb");
  if (template_file == nullptr) return report_line("Error opening '%s'.", template_path);
  if (open_staged_output(stage) != 0) {
    std::fclose(template_file);
    return 1;
  }
  int result = fill_template(input, rom_path, template_file, template_path, stage.staging.stream,
                             output_path);
  std::fclose(template_file);
  if (result != 0) {
    discard_staged_output(stage);
    return 1;
  }
  return commit_staged_output(stage, output_path);
}

// The time for the time line from SOURCE_DATE_EPOCH, as reproducible builds
// set it: -1 (the current time) when it is unset or empty. Returns 1 after
// a message when it is no number of seconds in range.
int read_source_date(long long& seconds) {
  seconds = -1;
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return 0;
  long long value = 0;  // past SOURCE_DATE_MAX once it cannot be taken
  for (const char* c = text; *c != '\0' && value <= SOURCE_DATE_MAX; ++c)
    value = *c >= '0' && *c <= '9' ? value * 10 + (*c - '0') : SOURCE_DATE_MAX + 1;
  if (value > SOURCE_DATE_MAX)
    return report_error("SOURCE_DATE_EPOCH is not a number of seconds from 0 to %lld.",
                        SOURCE_DATE_MAX);
  seconds = value;
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 1) {
    print_line("%s", USAGE);
    return exit_status(0);  // the usage text asked for by giving nothing
  }
  if (argc == 2 && print_help_or_version(argv[1], "trelm", USAGE)) return exit_status(0);
  if (argc < 3 || argc > 4) return exit_status(report_line("%s", USAGE));
  static template_input input;
  if (read_source_date(input.source_date) != 0) return exit_status(1);
  const char* template_path = argv[2];
  int result = fill(input, argv[1], template_path, argv[argc - 1]);
  if (result == 0) write_template_warnings(input, template_path);
  return exit_status(result);
}
