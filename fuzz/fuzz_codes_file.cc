// A codes file as kelbro_verilog reads it (--codes FILE): its first byte
// picks the language (even: Verilog .vh, odd: VHDL .vhd), the rest is the
// file. Every input is read without a fault and either gives its codes, each
// a constant of the language's characters with a code from 0 to 63, or is
// refused with one error line.
#include "fuzz/fuzz_support.h"
#include "microcode/codes.h"

#include <cstring>
#include <string>

namespace {

code_pins pins;
std::string verilog_path, vhdl_path;

FUZZ_HARNESS_BEGIN

bool is_constant(const char* constant, bool vhdl) {
  if (constant[0] == '\0') return false;
  for (const char* c = constant; *c != '\0'; ++c) {
    const bool allowed =
        (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' || (!vhdl && *c == '$');
    if (!allowed) return false;
  }
  return true;
}

FUZZ_HARNESS_END

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture_stdout();
  const std::string base = "/tmp/fuzz_codes_" + std::to_string(getpid());
  verilog_path = base + ".vh";
  vhdl_path = base + ".vhd";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const bool vhdl = (data[0] & 1) != 0;
  const std::string& path = vhdl ? vhdl_path : verilog_path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(data + 1, 1, size - 1, file) == size - 1);
  FUZZ_CHECK(std::fclose(file) == 0);

  begin_stdout();
  const int result = read_codes(path.c_str(), nullptr, nullptr, pins);
  release_codes(pins);
  const std::string printed = end_stdout();
  std::remove(path.c_str());
  FUZZ_CHECK(result == 0 ? printed.empty() : result == 1 && is_one_error_line(printed));
  if (result != 0) return 0;
  FUZZ_CHECK(pins.existed && pins.pinned.count >= 0 && pins.pinned.count <= PINS_MAX);
  for (int i = 0; i < pins.pinned.count; ++i) {
    FUZZ_CHECK(is_constant(pins.pinned.pins[i].constant, vhdl));
    FUZZ_CHECK(pins.pinned.pins[i].code >= 0 && pins.pinned.pins[i].code < MAXCELLS);
    FUZZ_CHECK(pins.pinned.pins[i].line >= 1);
  }
  return 0;
}
