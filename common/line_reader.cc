#include "common/line_reader.h"

#include <cerrno>
#include <cstring>

namespace {

// Takes the line end at the reader's place: a line feed, or a run of
// carriage returns, which with a line feed right after it is one line end
// with it, and otherwise ends this line and an empty one for each further
// return.
void take_line_end(line_reader& reader) {
  if (reader.block[reader.at] == '\n') {
    ++reader.at;
    return;
  }
  int returns = 0;
  while (fill_block(reader) && reader.block[reader.at] == '\r') {
    ++reader.at;
    ++returns;
  }
  if (fill_block(reader) && reader.block[reader.at] == '\n')
    ++reader.at;
  else
    reader.pending_empty_lines = returns - 1;
}

// Where the line end nearest to `start` lies in its first `length` bytes,
// or null.
const char* find_line_end(const char* start, std::size_t length, line_ends ends) {
  const char* line_feed = static_cast<const char*>(std::memchr(start, '\n', length));
  if (ends == line_ends::line_feed) return line_feed;
  std::size_t before = line_feed != nullptr ? std::size_t(line_feed - start) : length;
  const char* carriage_return = static_cast<const char*>(std::memchr(start, '\r', before));
  return carriage_return != nullptr ? carriage_return : line_feed;
}

}  // namespace

void start_reading(line_reader& reader, std::FILE* file) {
  reader.file = file;
  reader.at = reader.end = 0;
  reader.error = 0;
  reader.pending_empty_lines = 0;
}

bool fill_block(line_reader& reader) {
  if (reader.at != reader.end) return true;
  reader.at = 0;
  errno = 0;
  reader.end = std::fread(reader.block, 1, LINE_READER_BLOCK_SIZE, reader.file);
  if (reader.end == 0) reader.error = errno;
  return reader.end != 0;
}

line_read read_line(line_reader& reader, char* line, std::size_t capacity, line_ends ends) {
  line_read read = {0, false, false};
  if (reader.pending_empty_lines > 0) {
    --reader.pending_empty_lines;
    read.ended = true;
    return read;
  }
  while (fill_block(reader)) {
    if (read.length == capacity) {
      read.more = true;
      return read;
    }
    const char* start = reader.block + reader.at;
    std::size_t window = reader.end - reader.at;
    if (window > capacity - read.length) window = capacity - read.length;
    const char* line_end = find_line_end(start, window, ends);
    std::size_t piece = line_end != nullptr ? std::size_t(line_end - start) : window;
    std::memcpy(line + read.length, start, piece);
    read.length += piece;
    reader.at += piece;
    if (line_end != nullptr) {
      take_line_end(reader);
      read.ended = true;
      return read;
    }
  }
  return read;
}

std::size_t read_line_part(line_reader& reader, const char** part, bool* line_feed) {
  *part = reader.block + reader.at;
  *line_feed = false;
  if (!fill_block(reader)) return 0;
  const char* start = reader.block + reader.at;
  const std::size_t left = reader.end - reader.at;
  const char* found = static_cast<const char*>(std::memchr(start, '\n', left));
  std::size_t length = found != nullptr ? std::size_t(found - start) : left;
  reader.at += found != nullptr ? length + 1 : length;
  *line_feed = found != nullptr;
  *part = start;
  return length;
}
