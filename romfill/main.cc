// trelm: fills the ROM regions of a VHDL template from a binary ROM image.
#include "common/output.h"
#include "romfill/template.h"

#include <cstdio>

int main(int argc, char** argv) {
  int result = 0;
  if (argc < 3 || argc > 4) {
    std::printf("Usage:\n");
    std::printf("    trelm  <rom file> <vhdl template>  [<vhdl output>]\n");
  } else {
    result = process_template(argv[1], argv[2], argv[argc - 1]);
  }
  return finish_standard_output() != 0 ? 1 : result;
}
