// Text put together in one large buffer and handed to its stream in big
// blocks, so that a line of output costs a few copies rather than a
// formatted print per piece.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

constexpr std::size_t TEXT_OUT_SIZE = 1 << 18;

struct text_out {
  std::FILE* file;
  std::size_t used;  // 0 when it starts and after each flush
  char data[TEXT_OUT_SIZE];
};

// Hands the buffered text to the stream and empties the buffer; the
// stream's own state tells whether the writes succeeded.
void flush_text(text_out& out);

inline void put(text_out& out, std::string_view text) {
  if (TEXT_OUT_SIZE - out.used < text.size()) {
    flush_text(out);
    if (text.size() > TEXT_OUT_SIZE) {
      std::fwrite(text.data(), 1, text.size(), out.file);
      return;
    }
  }
  std::memcpy(out.data + out.used, text.data(), text.size());
  out.used += text.size();
}

inline void put_char(text_out& out, char c) {
  if (out.used == TEXT_OUT_SIZE) flush_text(out);
  out.data[out.used++] = c;
}

// The text left-aligned in a field of `width` characters, as "%-*s" writes it.
void put_padded(text_out& out, std::string_view text, std::size_t width);

// A number right-aligned in a field of `width` characters, as "%*d" writes it.
void put_number(text_out& out, int value, int width);

// Two upper-case hexadecimal digits, as "%02X" writes a value below 256.
void put_hex2(text_out& out, unsigned value);

// "NAME <= NAME_MC_VALUE;" and the line end: a case item's assignment in
// the ROM of either language.
void put_assignment(text_out& out, std::string_view name, std::string_view value);
