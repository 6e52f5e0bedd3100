#include "romfill/image_format.h"

#include "romfill/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The line check_raw_image prints for `bytes` in a file named `name`, ""
// when the image is read as raw bytes; the file's position must stay.
std::string refusal(const char* name, const std::string& bytes) {
  const std::string path = scratch_path(name);
  std::ofstream(path, std::ios::binary) << bytes;
  std::FILE* image = std::fopen(path.c_str(), "rb");
  std::fgetc(image);
  testing::internal::CaptureStdout();
  const int result = check_raw_image(image, name);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::ftell(image), bytes.empty() ? 0 : 1) << name;
  std::fclose(image);
  std::remove(path.c_str());
  EXPECT_EQ(result, printed.empty() ? 0 : 1) << name;
  return printed;
}

const std::string HEX = ":0400000012345678E8\n:00000001FF\n";
const std::string SREC = "S00600004844521B\r\nS107000012345678E4\r\nS9030000FC\r\n";
const std::string ELF = std::string(
                            "\x7F"
                            "ELF\x02\x01\x01",
                            7) +
                        std::string(57, '\0');

// Each format by what marks it, and the near misses that are raw bytes.
TEST(ImageFormat, OnlyWhatIsPlainlyAnotherFormatIsRefused) {
  struct {
    const char* name;
    std::string bytes;
    const char* printed;
  } cases[] = {
      {"boot.hex", HEX,
       "Error:  'boot.hex' is Intel HEX text, not a raw image; convert it to raw bytes first.\n"},
      {"boot.bin", HEX,
       "Error:  'boot.bin' is Intel HEX text, not a raw image; convert it to raw bytes first.\n"},
      {"boot.s19", SREC,
       "Error:  'boot.s19' is S-record text, not a raw image; convert it to raw bytes first.\n"},
      {"boot.elf", ELF,
       "Error:  'boot.elf' is an ELF file, not a raw image; convert it to raw bytes first.\n"},
      {"rom.bin.gz", std::string("\x1F\x8B\x08\0", 4),
       "Error:  'rom.bin.gz' is gzip-compressed; decompress it first.\n"},
      {"rom.bin.zst", std::string("\x28\xB5\x2F\xFD\0", 5),
       "Error:  'rom.bin.zst' is zstd-compressed; decompress it first.\n"},
      {"rom.bin.XZ",
       std::string("\xFD"
                   "7zXZ\0\0",
                   7),
       "Error:  'rom.bin.XZ' is xz-compressed; decompress it first.\n"},
      {"rom.bz2", "BZh91AY", "Error:  'rom.bz2' is bzip2-compressed; decompress it first.\n"},
      {"rom.lz4", std::string("\x04\x22\x4D\x18\x64", 5),
       "Error:  'rom.lz4' is lz4-compressed; decompress it first.\n"},
      // Raw bytes, whatever they start with:
      {"rom.bin", std::string("\x1F\x8B\x08\0", 4), ""},       // a signature without the suffix
      {"rom.gz", "plain bytes", ""},                           // the suffix without the signature
      {"rom.bin.gz", std::string("\x28\xB5\x2F\xFD", 4), ""},  // another format's signature
      {"bad.hex", ":0400000012345678E9\n", ""},                // a wrong checksum
      {"short.hex", ":0400000012345678\n", ""},                // a record cut short
      {"end.hex", ":00000001FF\n", ""},                        // no data record
      {"mixed.hex", HEX + "some text\n", ""},                  // a line that is no record
      {"blank.hex", ":0400000012345678E8\n\n:00000001FF\n", ""},  // a blank line
      {"bad.s19", "S107000012345678E5\n", ""},                    // a wrong checksum
      {"elf32.bin",
       std::string("\x7F"
                   "ELF\x01\x01\x01",
                   7),
       ""},  // shorter than its header
      {"elf.bin",
       std::string("\x7F"
                   "ELF\x03\x01\x01",
                   7) +
           std::string(60, '\0'),
       ""},  // no class
      {"empty.bin", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.name, c.bytes), c.printed) << c.name;
}

}  // namespace
