// trelm: fills the ROM regions of a VHDL template from a binary ROM image.
#include "common/message.h"
#include "common/output.h"
#include "romfill/staged_output.h"
#include "romfill/template.h"

#include <cstdio>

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

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    report_line("Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]");
    return exit_status(0);  // the usage text is no failure
  }
  static template_input input;
  return exit_status(fill(input, argv[1], argv[2], argv[argc - 1]));
}
