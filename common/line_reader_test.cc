#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every piece read_line hands out for `text` with `capacity`.
std::vector<std::string> pieces(const std::string& text, std::size_t capacity) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  static line_reader reader;
  start_reading(reader, file);
  std::vector<std::string> result;
  std::string line(capacity, '#');
  for (std::size_t got; (got = read_line(reader, line.data(), capacity)) != 0;)
    result.emplace_back(line.data(), got);
  std::fclose(file);
  return result;
}

using texts = std::vector<std::string>;

TEST(ReadLine, PiecesEndAtALineFeedOrWhereTheyAreFull) {
  EXPECT_EQ(pieces("", 8), texts{});
  EXPECT_EQ(pieces("a\nbc\n\nd", 8), (texts{"a\n", "bc\n", "\n", "d"}));
  EXPECT_EQ(pieces("abcdefghij\nk\n", 4), (texts{"abcd", "efgh", "ij\n", "k\n"}));
  EXPECT_EQ(pieces("abc\n", 4), (texts{"abc\n"}));
  EXPECT_EQ(pieces(std::string("a\0b\nc", 5), 8), (texts{std::string("a\0b\n", 4), "c"}));
}

TEST(ReadLine, LinesAcrossBlocks) {
  std::string line(LINE_READER_BLOCK_SIZE - 3, 'x');
  std::string text = line + "\n" + line + "\n";
  EXPECT_EQ(pieces(text, 2 * LINE_READER_BLOCK_SIZE), (texts{line + "\n", line + "\n"}));
}

}  // namespace
