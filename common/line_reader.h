// A text file read in large blocks and handed out a line at a time, each
// line with the length it really has, zero bytes included (unlike fgets).
// Where a line ends is the caller's rule: at a line feed only (trelm's
// templates), or also at carriage returns (kelbro_verilog's tables, as the
// exports of every spreadsheet end them).
#pragma once

#include <cstddef>
#include <cstdio>

constexpr std::size_t LINE_READER_BLOCK_SIZE = std::size_t{1} << 16;

enum class line_ends {
  line_feed,  // LF; a CR before it is part of the line
  any,        // LF, CR LF, a run of CRs before an LF (one line end), or a bare CR
};

struct line_reader {
  std::FILE* file;
  std::size_t at, end;      // the unread part of `block`
  int error;                // errno of a read that failed, 0 if none
  int pending_empty_lines;  // a run of bare CRs read: the empty lines it ends still to come
  char block[LINE_READER_BLOCK_SIZE];
};

void start_reading(line_reader& reader, std::FILE* file);

// Makes sure that block[at] is an unread byte, reading the next block when
// the last one is used up; false at the end of the input (or after a read
// error, which `error` and the stream tell).
bool fill_block(line_reader& reader);

// The next line: its first bytes, at most `capacity` of them, copied into
// `line` without its line end. `ended`: a line end followed it and was
// taken (else the input ended); `more`: the line fills `capacity` and the
// input goes on, the rest still to be read (with read_line_part, or left
// for good). Nothing at all (length 0, neither set) at the end of the input.
struct line_read {
  std::size_t length;
  bool ended;
  bool more;
};
line_read read_line(line_reader& reader, char* line, std::size_t capacity, line_ends ends);

// The next part of a line whose start read_line took without its line
// feed (line_ends::line_feed): the bytes up to the line feed or to the end
// of the block, as a view into the block that stays valid until the next
// call. Returns their count and sets `line_feed` once the line feed was
// taken (it is in no part); 0 without a line feed at the end of the input.
// A line of any length goes through in parts this way.
std::size_t read_line_part(line_reader& reader, const char** part, bool* line_feed);
