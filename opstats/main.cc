// vistal: the share of each opcode in an execution log of the processor.
#include <cstdio>

#include "common/output.h"
#include "opstats/report.h"

int main(int argc, char** argv) {
  const int status = run_vistal(argc, argv, stdout);
  const int output_failed = finish_standard_output();
  return status != 0 || output_failed != 0 ? 1 : 0;
}
