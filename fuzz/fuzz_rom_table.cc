// Fuzzes the ROM table emitter with random settings, indentations, signal
// names and images. The first four bytes of an input choose the settings,
// the rest is the image. Bad settings and images too big for the address
// bits must be refused with one message and nothing written; every other
// run must write the time line and exactly the model's `when` lines, each
// with the configured numbers of address and data digits.
#include "fuzz/fuzz_support.h"
#include "fuzz/rom_model.h"
#include "romfill/rom_table.h"

#include <cstring>

namespace {

scratch_file* image_file;

// Valid widths and the kinds of wrong ones a template may hold.
constexpr int DATA_BITS_CHOICES[] = {8, 16, 24, 32, 0, -8, 7, 12, 31, 33, 40, 64};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture_stdout();
  image_file = new scratch_file;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 4) return -1;
  const int address_bits = data[0] % 40 - 3;  // -3 to 36
  const int data_bits = DATA_BITS_CHOICES[data[1] % std::size(DATA_BITS_CHOICES)];
  const bool big_endian = (data[2] & 1) != 0;
  const std::string indentation(data[2] >> 3, (data[2] & 2) != 0 ? '\t' : ' ');
  std::string signal = "s" + std::to_string(data[3]);
  signal.resize(data[3] % SIGNAL_NAME_SIZE, 'x');  // 0 to 127 characters
  std::string_view image(reinterpret_cast<const char*>(data) + 4, size - 4);

  rom_settings settings = initial_rom_settings();
  settings.address_bits = address_bits;
  settings.data_bits = data_bits;
  settings.big_endian = big_endian;
  std::memcpy(settings.signal_name, signal.c_str(), signal.size() + 1);
  image_file->write(data + 4, size - 4);

  static rom_image rom;
  start_rom_image(rom, image_file->path, FUZZ_SOURCE_DATE);
  memory_output out;
  begin_stdout();
  int result =
      emit_rom_table(rom, settings, about_file("template.vhd", 1), out.file, indentation.c_str());
  release_rom_image(rom);
  std::string printed = end_stdout();
  std::string text = out.text();

  char expected_error[64] = "";
  if (address_bits < 2 || address_bits > 32)
    std::snprintf(expected_error, sizeof expected_error, "Error:  addrbits is out of range (%d).\n",
                  address_bits);
  else if (data_bits != 8 && data_bits != 16 && data_bits != 24 && data_bits != 32)
    std::snprintf(expected_error, sizeof expected_error, "Error:  databits is out of range.\n");
  if (expected_error[0] != '\0') {
    FUZZ_CHECK(result == 1 && printed == expected_error && text.empty());
    return 0;
  }
  if (model_words(image.size(), data_bits) > (std::uint64_t{1} << address_bits)) {
    FUZZ_CHECK(result == 1 && is_one_error_line(printed) && text.empty());
    return 0;
  }
  FUZZ_CHECK(result == 0 && printed.empty());
  FUZZ_CHECK(text ==
             model_time_line(indentation) +
                 model_rom_lines(image, indentation, address_bits, data_bits, big_endian, signal));
  return 0;
}
