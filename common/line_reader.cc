#include "common/line_reader.h"

#include <cerrno>
#include <cstring>

void start_reading(line_reader& reader, std::FILE* file) {
  reader.file = file;
  reader.at = reader.end = 0;
  reader.error = 0;
}

bool fill_block(line_reader& reader) {
  if (reader.at != reader.end) return true;
  reader.at = 0;
  errno = 0;
  reader.end = std::fread(reader.block, 1, LINE_READER_BLOCK_SIZE, reader.file);
  if (reader.end == 0) reader.error = errno;
  return reader.end != 0;
}

std::size_t read_line(line_reader& reader, char* line, std::size_t capacity) {
  std::size_t length = 0;
  while (length < capacity && fill_block(reader)) {
    const char* start = reader.block + reader.at;
    std::size_t left = reader.end - reader.at;
    if (left > capacity - length) left = capacity - length;
    const char* line_feed = static_cast<const char*>(std::memchr(start, '\n', left));
    std::size_t piece = line_feed != nullptr ? std::size_t(line_feed - start) + 1 : left;
    std::memcpy(line + length, start, piece);
    length += piece;
    reader.at += piece;
    if (line_feed != nullptr) break;
  }
  return length;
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
