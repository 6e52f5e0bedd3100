#include "common/text.h"

void to_binary(std::uint32_t value, int bits, char* out) {
  for (int i = 0; i < bits; ++i)
    out[i] = (value >> (bits - 1 - i)) & 1u ? '1' : '0';
  out[bits] = '\0';
}

void trim_trailing(char* text) {
  char* end = text;
  while (*end != '\0') ++end;
  while (end > text && is_white(end[-1])) --end;
  *end = '\0';
}
