#include "opstats/csv.h"

#include "common/ascii.h"

bool take_csv_cell(const char*& at, char* cell, std::size_t size, bool last) {
  std::size_t length = 0;
  auto keep = [&](char c) {
    if (length + 1 < size) cell[length++] = c;
  };
  if (*at == '"') {
    for (++at;; ++at) {
      if (*at == '\0') return false;
      if (*at == '"' && at[1] != '"') break;
      if (*at == '"') ++at;
      keep(*at);
    }
    ++at;
  }
  for (; *at != '\0' && (last || *at != ','); ++at) keep(*at);
  if (*at == ',') ++at;
  cell[length] = '\0';
  return true;
}

int opcode_cell(const char* text) {
  if (!is_hex_digit(text[0]) || !is_hex_digit(text[1]) || text[2] != '\0') return -1;
  return hex_value(text[0]) * 16 + hex_value(text[1]);
}
