#include "microcode/text_out.h"

void flush_text(text_out& out) {
  if (out.used != 0) std::fwrite(out.data, 1, out.used, out.file);
  out.used = 0;
}

void put_padded(text_out& out, std::string_view text, std::size_t width) {
  put(out, text);
  for (std::size_t n = text.size(); n < width; ++n) put_char(out, ' ');
}

void put_number(text_out& out, int value, int width) {
  char digits[16];
  int length = std::snprintf(digits, sizeof digits, "%*d", width, value);
  put(out, std::string_view(digits, static_cast<std::size_t>(length)));
}

void put_hex2(text_out& out, unsigned value) {
  put_char(out, "0123456789ABCDEF"[(value >> 4) & 15u]);
  put_char(out, "0123456789ABCDEF"[value & 15u]);
}

void put_assignment(text_out& out, std::string_view name, std::string_view value) {
  put(out, name);
  put(out, " <= ");
  put(out, name);
  put(out, "_MC_");
  put(out, value);
  put(out, ";\n");
}
