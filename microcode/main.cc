// kelbro_verilog: writes the microcode table given on the command line as the
// Verilog control ROM of the core, followed by its opcode summary.
#include "common/output.h"
#include "microcode/catalogue.h"
#include "microcode/framing.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"
#include "microcode/verilog_writer.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("Usage:\n   kelbro <infile>\n");
    finish_standard_output();
    return 1;
  }
  // Nothing is written before the table has been read and catalogued.
  if (read_table(argv[1]) != 0 || gen_unique() != 0) {
    finish_standard_output();
    return 1;
  }
  write_notice_header(stdout);
  write_verilog(stdout);
  write_summary(stdout);
  return finish_standard_output();
}
