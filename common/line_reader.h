// A text file read in large blocks and handed out a line at a time, each
// line with the length it really has, zero bytes included (unlike fgets).
#pragma once

#include <cstddef>
#include <cstdio>

constexpr std::size_t LINE_READER_BLOCK_SIZE = std::size_t{1} << 16;

struct line_reader {
  std::FILE* file;
  std::size_t at, end;  // the unread part of `block`
  int error;            // errno of a read that failed, 0 if none
  char block[LINE_READER_BLOCK_SIZE];
};

void start_reading(line_reader& reader, std::FILE* file);

// Makes sure that block[at] is an unread byte, reading the next block when
// the last one is used up; false at the end of the input (or after a read
// error, which `error` and the stream tell).
bool fill_block(line_reader& reader);

// Copies the next bytes into `line`, up to and including a line feed, at
// most `capacity` of them; returns how many, 0 at the end of the input. A
// longer line goes on in the next call.
std::size_t read_line(line_reader& reader, char* line, std::size_t capacity);

// The next part of a line whose start read_line took without its line
// feed: the bytes up to the line feed or to the end of the block, as a view
// into the block that stays valid until the next call. Returns their count
// and sets `line_feed` once the line feed was taken (it is in no part); 0
// without a line feed at the end of the input. A line of any length goes
// through in parts this way.
std::size_t read_line_part(line_reader& reader, const char** part, bool* line_feed);
