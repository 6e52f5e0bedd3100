#include "common/text.h"

void to_binary(std::uint32_t value, int bits, char* out) {
  for (int i = 0; i < bits; ++i) out[i] = (value >> (bits - 1 - i)) & 1u ? '1' : '0';
  out[bits] = '\0';
}

void trim_trailing(char* text) {
  char* end = text;
  while (*end != '\0') ++end;
  while (end > text && is_white(end[-1])) --end;
  *end = '\0';
}

long long decimal_prefix(const char* text, long long limit, const char** end) {
  const char* at = text;
  while (is_white(*at)) ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  if (!is_digit(*at)) {
    *end = text;
    return 0;
  }
  long long bound = negative ? limit + 1 : limit;  // as int's range is
  long long value = 0;
  for (; is_digit(*at); ++at) {
    int digit = *at - '0';
    value = value > (bound - digit) / 10 ? bound : value * 10 + digit;
  }
  *end = at;
  return negative ? -value : value;
}
