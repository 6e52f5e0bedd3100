#include "microcode/testbench_file.h"

#include "common/ascii.h"
#include "common/message.h"

#include <iterator>
#include <string_view>

namespace {

constexpr replacement_role TESTBENCH_ROLE = {".kelbro-testbench-", ".kelbro-testbench-old-",
                                             "Error:  Can't open '%s'.", false};

int check_language(const kelbro_options& options) {
  const char* path = options.testbench_path;
  const std::string_view name(path);
  const bool verilog = has_suffix(name, ".v") || has_suffix(name, ".sv");
  const bool vhdl = has_suffix(name, ".vhd") || has_suffix(name, ".vhdl");
  const message_place place = about_file(path);
  if (!verilog && !vhdl)
    return report_error(place, "the testbench '%s' wants a name ending in .v, .sv, .vhd or .vhdl.",
                        shown_name(path).text);
  if (vhdl && !options.vhdl)
    return report_error(place, "the testbench '%s' is VHDL; give --vhdl, or name it .v.",
                        shown_name(path).text);
  if (verilog && options.vhdl)
    return report_error(place, "the testbench '%s' is Verilog; --vhdl needs a .vhd or .vhdl one.",
                        shown_name(path).text);
  return 0;
}

}  // namespace

void plan_testbench(const char* path, replacement& file) {
  plan_replacement(path, TESTBENCH_ROLE, file);
}

int check_testbench(const kelbro_options& options) {
  if (check_language(options) != 0) return 1;
  const run_file others[] = {{"the table", options.table_path},
                             {"the notice file", options.notice_path},
                             {"the codes file", options.codes_path}};
  return check_apart_from_run(options.testbench_path, "the testbench", others, std::size(others));
}

std::FILE* open_testbench(replacement& file) {
  if (open_staging(file) != 0) return nullptr;
  return file.staging.stream;
}
