#include "microcode/testbench_file.h"

#include "common/ascii.h"
#include "common/files.h"
#include "common/message.h"

#include <string_view>

namespace {

constexpr replacement_role TESTBENCH_ROLE = {".kelbro-testbench-", ".kelbro-testbench-old-",
                                             "Error:  Can't open '%s'.", false};

bool ends_with(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         equal_ignoring_case(name.substr(name.size() - suffix.size()), suffix);
}

int report_testbench(const char* path, const char* format, const char* other = nullptr) {
  return report_error(about_file(path), format, shown_name(path).text,
                      other != nullptr ? shown_name(other).text : "");
}

int check_language(const kelbro_options& options) {
  const char* path = options.testbench_path;
  const std::string_view name(path);
  const bool verilog = ends_with(name, ".v") || ends_with(name, ".sv");
  const bool vhdl = ends_with(name, ".vhd") || ends_with(name, ".vhdl");
  if (!verilog && !vhdl)
    return report_testbench(path,
                            "the testbench '%s' wants a name ending in .v, .sv, .vhd or .vhdl.");
  if (vhdl && !options.vhdl)
    return report_testbench(path, "the testbench '%s' is VHDL; give --vhdl, or name it .v.");
  if (verilog && options.vhdl)
    return report_testbench(path,
                            "the testbench '%s' is Verilog; --vhdl needs a .vhd or .vhdl one.");
  return 0;
}

}  // namespace

void plan_testbench(const char* path, replacement& file) {
  plan_replacement(path, TESTBENCH_ROLE, file);
}

int check_testbench(const kelbro_options& options) {
  const char* path = options.testbench_path;
  if (check_language(options) != 0) return 1;
  if (names_standard_output(path))
    return report_testbench(path, "the testbench '%s' is standard output.");
  const char* others[] = {options.table_path, options.notice_path, options.codes_path};
  const char* formats[] = {"the testbench '%s' is the table '%s'.",
                           "the testbench '%s' is the notice file '%s'.",
                           "the testbench '%s' is the codes file '%s'."};
  for (int i = 0; i < 3; ++i)
    if (others[i] != nullptr && same_regular_file(path, others[i]))
      return report_testbench(path, formats[i], others[i]);
  return 0;
}

std::FILE* open_testbench(replacement& file) {
  if (open_staging(file) != 0) return nullptr;
  return file.staging.stream;
}
