// kelbro_verilog: writes the microcode table given on the command line as the
// Verilog control ROM of the core, followed by its opcode summary.
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "microcode/text_out.h"
#include "microcode/catalogue.h"
#include "microcode/checks.h"
#include "microcode/framing.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"
#include "microcode/verilog_writer.h"
#include "microcode/warnings.h"

#include <cstdio>

constexpr const char* USAGE = "Usage:\n   kelbro <infile>";

int main(int argc, char** argv) {
  guard_standard_descriptors();
  if (argc != 2) return exit_status(report_line("%s", USAGE));
  if (print_help_or_version(argv[1], "kelbro_verilog", USAGE)) return exit_status(0);
  static microcode_table table;
  static field_catalogue catalogue;
  static text_out verilog = {stdout, 0, {}};
  // Nothing is written before the whole table has been read and checked.
  if (load_table(argv[1], table, catalogue) != 0) return exit_status(1);
  write_notice_header(stdout);
  write_verilog(table, catalogue, verilog);
  write_summary(table, catalogue, stdout);
  if (finish_standard_output() != 0) return 1;
  write_warnings(table, catalogue);  // once the Verilog is complete
  return 0;
}
