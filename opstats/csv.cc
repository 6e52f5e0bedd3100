#include "opstats/csv.h"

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
