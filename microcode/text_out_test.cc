#include "microcode/text_out.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

text_out out;

std::string written(std::FILE* file) {
  flush_text(out);
  std::rewind(file);
  std::string text;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) != 0;)
    text.append(block, got);
  return text;
}

// Pieces of every short length, each copied whole, and pieces that fill the
// buffer, cross its end or are larger than it.
TEST(TextOut, EveryPieceArrivesWhole) {
  std::string source;
  for (int i = 0; i < 200; ++i) source += static_cast<char>('!' + i % 90);
  std::FILE* file = std::tmpfile();
  out.file = file;
  out.used = 0;
  std::string expected;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t from : {std::size_t{0}, std::size_t{7}, std::size_t{100}}) {
      put(out, std::string_view(source).substr(from, length));
      expected += source.substr(from, length);
    }
  }
  const std::string large(TEXT_OUT_SIZE + 3, 'L');
  for (std::size_t length : {TEXT_OUT_SIZE - out.used, std::size_t{13}, TEXT_OUT_SIZE + 3}) {
    put(out, std::string_view(large).substr(0, length));
    expected += large.substr(0, length);
  }
  EXPECT_EQ(written(file), expected);
  std::fclose(file);
}

// A character right after a piece that fills the buffer exactly goes after
// it, in the next buffer.
TEST(TextOut, CharacterAfterAFullBuffer) {
  std::FILE* file = std::tmpfile();
  out.file = file;
  out.used = 0;
  const std::string first(TEXT_OUT_SIZE - 3, 'a');
  put(out, first);
  put(out, "bcd");
  put_char(out, 'e');
  put_char(out, 'f');
  EXPECT_EQ(written(file), first + "bcdef");
  std::fclose(file);
}

}  // namespace
