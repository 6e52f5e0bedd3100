// A plain model of the ROM table lines, for the fuzz targets to compare the
// emitter's output with: one line per word of the image, the missing bytes
// of a partial last word taken as zero.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline std::string model_binary(std::uint64_t value, int digits) {
  std::string text;
  for (int bit = digits - 1; bit >= 0; --bit) text += (value >> bit) & 1 ? '1' : '0';
  return text;
}

inline std::string model_rom_lines(std::string_view image, const std::string& indentation,
                                   int address_bits, int data_bits, bool big_endian,
                                   const std::string& signal) {
  const std::size_t word_bytes = static_cast<std::size_t>(data_bits / 8);
  std::string lines;
  for (std::size_t offset = 0, n = 0; offset < image.size(); offset += word_bytes, ++n) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < word_bytes; ++i) {
      std::size_t at = offset + (big_endian ? i : word_bytes - 1 - i);
      unsigned char byte = at < image.size() ? static_cast<unsigned char>(image[at]) : 0;
      value = value << 8 | byte;
    }
    char comment[48];
    std::snprintf(comment, sizeof comment, "\";  -- %zX = %X\n", offset,
                  static_cast<unsigned>(value));
    lines += indentation + "when \"" + model_binary(n, address_bits) + "\" =>  " + signal +
             " <= \"" + model_binary(value, data_bits) + comment;
  }
  return lines;
}

// The words of an image: a partial last word counts as one.
inline std::uint64_t model_words(std::size_t bytes, int data_bits) {
  std::size_t word_bytes = static_cast<std::size_t>(data_bits / 8);
  return (bytes + word_bytes - 1) / word_bytes;
}

// The first line of a table as the fuzz targets make it: the time set to
// 0 seconds, 1970-01-01 00:00:00 UTC.
constexpr int FUZZ_SOURCE_DATE = 0;
inline std::string model_time_line(std::string_view indentation) {
  return std::string(indentation) + "-- trelm output.  Thu Jan  1 00:00:00 1970\n";
}
