#include "romfill/rom_table.h"

#include "romfill/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct emitted {
  int result;
  std::string text;      // what was written to the output file
  std::string messages;  // what was printed on standard output
};

std::string image_path() { return scratch_path("rom_table_test.bin"); }

void write_image(const std::string& bytes) {
  std::ofstream(image_path(), std::ios::binary) << bytes;
}

rom_settings settings;

emitted emit(const std::string& rom_path, const char* indentation = "") {
  static rom_image image;
  std::FILE* out = std::tmpfile();
  start_rom_image(image, rom_path.c_str(), 0);  // the time line of 1970-01-01 00:00:00 UTC
  testing::internal::CaptureStdout();
  int result = emit_rom_table(image, settings, about_file("template.vhd", 1), out, indentation);
  release_rom_image(image);
  std::string messages = testing::internal::GetCapturedStdout();
  std::string text = read_all(out);
  std::fclose(out);
  return {result, text, messages};
}

void set(int address_bits, int data_bits, bool big_endian, const char* name = "data") {
  settings = initial_rom_settings();
  settings.address_bits = address_bits;
  settings.data_bits = data_bits;
  settings.big_endian = big_endian;
  std::snprintf(settings.signal_name, SIGNAL_NAME_SIZE, "%s", name);
}

TEST(EmitRomTable, WordsOfEveryWidthAndByteOrder) {
  struct Case {
    int address_bits, data_bits;
    bool big_endian;
    std::string image;
    const char* lines;  // after the time line
  } cases[] = {
      {16, 32, true, "\x12\x34\x56\x78\x9A\xBC\xDE\xF0",
       "when \"0000000000000000\" =>  data <= \"00010010001101000101011001111000\";  -- 0 = "
       "12345678\n"
       "when \"0000000000000001\" =>  data <= \"10011010101111001101111011110000\";  -- 4 = "
       "9ABCDEF0\n"},
      {16, 32, false, "\x12\x34\x56\x78\x9A\xBC\xDE\xF0",
       "when \"0000000000000000\" =>  data <= \"01111000010101100011010000010010\";  -- 0 = "
       "78563412\n"
       "when \"0000000000000001\" =>  data <= \"11110000110111101011110010011010\";  -- 4 = "
       "F0DEBC9A\n"},
      {3, 8, true, std::string("\x00\x7F\xA5", 3),
       "when \"000\" =>  data <= \"00000000\";  -- 0 = 0\n"
       "when \"001\" =>  data <= \"01111111\";  -- 1 = 7F\n"
       "when \"010\" =>  data <= \"10100101\";  -- 2 = A5\n"},
      {2, 16, true, "\x01\x02\xFE\x0F",
       "when \"00\" =>  data <= \"0000000100000010\";  -- 0 = 102\n"
       "when \"01\" =>  data <= \"1111111000001111\";  -- 2 = FE0F\n"},
      {2, 16, false, "\x01\x02\xFE\x0F",
       "when \"00\" =>  data <= \"0000001000000001\";  -- 0 = 201\n"
       "when \"01\" =>  data <= \"0000111111111110\";  -- 2 = FFE\n"},
      {4, 24, true, "\x01\x02\x03\xA0\xB0\xC0",
       "when \"0000\" =>  data <= \"000000010000001000000011\";  -- 0 = 10203\n"
       "when \"0001\" =>  data <= \"101000001011000011000000\";  -- 3 = A0B0C0\n"},
      {4, 24, false, "\x01\x02\x03\xA0\xB0\xC0",
       "when \"0000\" =>  data <= \"000000110000001000000001\";  -- 0 = 30201\n"
       "when \"0001\" =>  data <= \"110000001011000010100000\";  -- 3 = C0B0A0\n"},
      // A partial last word has its missing bytes taken as zero.
      {2, 32, true, "\x11\x22\x33\x44\xAB",
       "when \"00\" =>  data <= \"00010001001000100011001101000100\";  -- 0 = 11223344\n"
       "when \"01\" =>  data <= \"10101011000000000000000000000000\";  -- 4 = AB000000\n"},
      {2, 32, false, "\x11\x22\x33\x44\xAB\xCD",
       "when \"00\" =>  data <= \"01000100001100110010001000010001\";  -- 0 = 44332211\n"
       "when \"01\" =>  data <= \"00000000000000001100110110101011\";  -- 4 = CDAB\n"},
      {2, 24, true, "\xFF",
       "when \"00\" =>  data <= \"111111110000000000000000\";  -- 0 = FF0000\n"},
      {2, 16, false, "\xFF", "when \"00\" =>  data <= \"0000000011111111\";  -- 0 = FF\n"},
      // Exactly as many words as the address bits count.
      {2, 8, true, "\x01\x02\x03\x04",
       "when \"00\" =>  data <= \"00000001\";  -- 0 = 1\n"
       "when \"01\" =>  data <= \"00000010\";  -- 1 = 2\n"
       "when \"10\" =>  data <= \"00000011\";  -- 2 = 3\n"
       "when \"11\" =>  data <= \"00000100\";  -- 3 = 4\n"},
      {32, 8, true, "\x80",
       "when \"00000000000000000000000000000000\" =>  data <= \"10000000\";  -- 0 = 80\n"},
      {16, 32, true, "", ""},
  };
  for (const Case& c : cases) {
    set(c.address_bits, c.data_bits, c.big_endian);
    write_image(c.image);
    emitted e = emit(image_path());
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.messages, "");
    EXPECT_EQ(e.text, std::string("-- trelm output.  Thu Jan  1 00:00:00 1970\n") + c.lines)
        << c.data_bits << " bits, " << (c.big_endian ? "big" : "little") << "-endian";
  }
}

TEST(EmitRomTable, IndentationAndSignalNameOnEveryLine) {
  set(2, 8, true, "rom_q(7 downto 0)");
  write_image("\x0A\x0B");
  emitted e = emit(image_path(), "\t  ");
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.text,
            "\t  -- trelm output.  Thu Jan  1 00:00:00 1970\n"
            "\t  when \"00\" =>  rom_q(7 downto 0) <= \"00001010\";  -- 0 = A\n"
            "\t  when \"01\" =>  rom_q(7 downto 0) <= \"00001011\";  -- 1 = B\n");
}

TEST(EmitRomTable, RefusalsInTheirOrderWithNothingWritten) {
  std::string missing = image_path() + ".missing";
  std::string too_big = image_path();
  std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    int address_bits, data_bits;
    std::string rom_path;
    std::string message;
  } cases[] = {
      {1, 12, missing, "Error:  addrbits is out of range (1).\n"},
      {33, 32, missing, "Error:  addrbits is out of range (33).\n"},
      {0, 32, missing, "Error:  addrbits is out of range (0).\n"},
      {-5, 32, missing, "Error:  addrbits is out of range (-5).\n"},
      {16, 12, missing, "Error:  databits is out of range.\n"},
      {16, 0, missing, "Error:  databits is out of range.\n"},
      {16, 64, missing, "Error:  databits is out of range.\n"},
      {16, 8, missing, "Error:  Can't open '" + missing + "'.\n"},
      {2, 8, too_big,
       "Error:  ROM image '" + too_big +
           "' has 9 words, more than 2 address bits can count (4).\n"},
      // The partial last word counts.
      {2, 16, too_big,
       "Error:  ROM image '" + too_big +
           "' has 5 words, more than 2 address bits can count (4).\n"},
      {16, 8, folder, "Error:  Can't read '" + folder + "' (Is a directory).\n"},
  };
  write_image("123456789");
  for (const Case& c : cases) {
    set(c.address_bits, c.data_bits, true);
    emitted e = emit(c.rom_path);
    EXPECT_EQ(e.result, 1) << c.message;
    EXPECT_EQ(e.messages, c.message);
    EXPECT_EQ(e.text, "") << c.message;
  }
}

TEST(EmitRomTable, SecondCallStartsClean) {
  set(2, 8, true);
  // A stream that fails part-way leaves no spool behind for the next call.
  EXPECT_EQ(emit(std::filesystem::temp_directory_path().string()).result, 1);
  write_image("\x01\x02\x03\x04\x05");
  EXPECT_EQ(emit(image_path()).result, 1);
  write_image("\x07");
  emitted e = emit(image_path());
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.text,
            "-- trelm output.  Thu Jan  1 00:00:00 1970\nwhen \"00\" =>  data <= \"00000111\";  -- "
            "0 = 7\n");
}

}  // namespace

namespace {

// The line of word `index` written plainly from its definition: the address
// and data as binary digits, the byte offset and the value in "%X" form.
std::string reference_line(std::uint64_t index, int address_bits, int data_bits,
                           std::uint32_t value) {
  std::string line = "when \"";
  for (int bit = address_bits - 1; bit >= 0; --bit) line += (index >> bit & 1) ? '1' : '0';
  line += "\" =>  data <= \"";
  for (int bit = data_bits - 1; bit >= 0; --bit) line += (value >> bit & 1) ? '1' : '0';
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "\";  -- %llX = %X\n",
                static_cast<unsigned long long>(index * (data_bits / 8)), value);
  return line + numbers;
}

TEST(EmitRomTable, LongImageMatchesPlainFormatting) {
  std::string image;
  for (int i = 0; i < 200002; ++i) image += static_cast<char>((i * 7919 + (i >> 8)) & 255);
  write_image(image);
  for (int data_bits : {8, 16, 24, 32}) {
    for (bool big_endian : {true, false}) {
      set(18, data_bits, big_endian);
      int word_bytes = data_bits / 8;
      std::string expected = "-- trelm output.  Thu Jan  1 00:00:00 1970\n";
      for (std::size_t at = 0, index = 0; at < image.size(); at += word_bytes, ++index) {
        std::uint32_t value = 0;
        for (int i = 0; i < word_bytes; ++i) {
          std::size_t from = at + (big_endian ? i : word_bytes - 1 - i);
          value = value << 8 | (from < image.size() ? static_cast<unsigned char>(image[from]) : 0u);
        }
        expected += reference_line(index, 18, data_bits, value);
      }
      emitted e = emit(image_path());
      EXPECT_EQ(e.result, 0);
      EXPECT_TRUE(e.text == expected) << data_bits << " bits, big-endian " << big_endian;
    }
  }
}

}  // namespace
