// kelbro_verilog: writes the microcode table given on the command line as the
// Verilog control ROM of the core, followed by its opcode summary.
#include "common/message.h"
#include "common/output.h"
#include "microcode/catalogue.h"
#include "microcode/checks.h"
#include "microcode/framing.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"
#include "microcode/verilog_writer.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return exit_status(report_line("Usage:\n   kelbro <infile>"));
  // Nothing is written before the whole table has been read and checked.
  if (read_table(argv[1]) != 0 || check_header() != 0 || gen_unique() != 0 || check_rows() != 0)
    return exit_status(1);
  write_notice_header(stdout);
  write_verilog(stdout);
  write_summary(stdout);
  return exit_status(0);
}
