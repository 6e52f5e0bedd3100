#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every line read_line hands out for `text` with `capacity` and `ends`,
// "+" after a line that goes on (its rest then left unread) and "$" after
// one that a line end followed.
std::vector<std::string> lines(const std::string& text, std::size_t capacity, line_ends ends) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  static line_reader reader;
  start_reading(reader, file);
  std::vector<std::string> result;
  std::string line(capacity, '#');
  for (;;) {
    line_read read = read_line(reader, line.data(), capacity, ends);
    if (read.length == 0 && !read.ended && !read.more) break;
    result.push_back(line.substr(0, read.length) + (read.more ? "+" : "") +
                     (read.ended ? "$" : ""));
    if (read.more) break;
  }
  std::fclose(file);
  return result;
}

using texts = std::vector<std::string>;

TEST(ReadLine, LinesEndAtALineFeed) {
  constexpr line_ends lf = line_ends::line_feed;
  EXPECT_EQ(lines("", 8, lf), texts{});
  EXPECT_EQ(lines("a\nbc\n\nd", 8, lf), (texts{"a$", "bc$", "$", "d"}));
  EXPECT_EQ(lines("a\r\nb\rc\n", 8, lf), (texts{"a\r$", "b\rc$"}));
  EXPECT_EQ(lines(std::string("a\0b\nc", 5), 8, lf), (texts{std::string("a\0b$", 4), "c"}));
  // A line that fills the capacity and goes on, even by its line end.
  EXPECT_EQ(lines("abcdefghij\nk\n", 4, lf), (texts{"abcd+"}));
  EXPECT_EQ(lines("abcd\n", 4, lf), (texts{"abcd+"}));
  EXPECT_EQ(lines("abc\n", 4, lf), (texts{"abc$"}));
  EXPECT_EQ(lines("abcd", 4, lf), (texts{"abcd"}));
}

TEST(ReadLine, AnyLineEndsAlsoAtCarriageReturns) {
  constexpr line_ends any = line_ends::any;
  EXPECT_EQ(lines("a\r\nb\n", 8, any), (texts{"a$", "b$"}));
  EXPECT_EQ(lines("a\r\r\nb", 8, any), (texts{"a$", "b"}));       // CR CR LF: one line end
  EXPECT_EQ(lines("a\rb\rc", 8, any), (texts{"a$", "b$", "c"}));  // CR-only
  EXPECT_EQ(lines("a\r\r\rb\n", 8, any), (texts{"a$", "$", "$", "b$"}));
  EXPECT_EQ(lines("a\n\rb\r", 8, any), (texts{"a$", "$", "b$"}));
  EXPECT_EQ(lines("abcd\re", 4, any), (texts{"abcd+"}));
}

TEST(ReadLine, LinesAcrossBlocks) {
  std::string line(LINE_READER_BLOCK_SIZE - 3, 'x');
  std::string text = line + "\n" + line + "\r\r" + "\n" + line + "\r";
  EXPECT_EQ(lines(text, 2 * LINE_READER_BLOCK_SIZE, line_ends::any),
            (texts{line + "$", line + "$", line + "$"}));
}

// The rest of a long line, part by part, up to its line feed.
TEST(ReadLinePart, TheRestOfALineInParts) {
  std::string tail(LINE_READER_BLOCK_SIZE + 10, 't');
  std::string text = "head" + tail + "\nnext\n";
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  static line_reader reader;
  start_reading(reader, file);
  char head[4];
  line_read read = read_line(reader, head, sizeof head, line_ends::line_feed);
  EXPECT_TRUE(read.more);
  std::string rest;
  bool line_feed = false;
  int parts = 0;
  while (!line_feed) {
    const char* part;
    std::size_t length = read_line_part(reader, &part, &line_feed);
    ASSERT_TRUE(length != 0 || line_feed);
    rest.append(part, length);
    ++parts;
  }
  EXPECT_EQ(rest, tail);
  EXPECT_GE(parts, 2);
  char next[8];
  read = read_line(reader, next, sizeof next, line_ends::line_feed);
  EXPECT_EQ(std::string(next, read.length), "next");
  const char* part;
  read = read_line(reader, next, sizeof next, line_ends::line_feed);
  EXPECT_EQ(read_line_part(reader, &part, &line_feed), 0u);
  EXPECT_FALSE(line_feed);
  std::fclose(file);
}

}  // namespace
