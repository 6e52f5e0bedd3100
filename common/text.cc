/*
 * Implements small text routines that work on the caller's buffers and allocate nothing. They are
 * independent of each other and share only the character tests is_white and is_digit.
 */
#include "common/text.h"

void to_binary(std::uint32_t value, int bits, char* out) {
  // For value 5 and 3 bits the shifts are 2, 1 and 0, giving "101". More than 32 bits would shift
  // by more than the type allows.
  for (int i = 0; i < bits; ++i) out[i] = (value >> (bits - 1 - i)) & 1u ? '1' : '0';
  out[bits] = '\0';
}

void trim_trailing(char* text) {
  char* end = text;
  while (*end != '\0') ++end;
  while (end > text && is_white(end[-1])) --end;
  *end = '\0';
}

// The limit must be below the largest long long, because limit + 1 is computed for negative
// numbers.
long long decimal_prefix(const char* text, long long limit, const char** end) {
  const char* at = text;
  while (is_white(*at)) ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  // A sign or white space without digits counts as nothing read, so the end goes back to the start
  // of the text.
  if (!is_digit(*at)) {
    *end = text;
    return 0;
  }
  long long bound = negative ? limit + 1 : limit;  // as int's range is
  long long value = 0;
  for (; is_digit(*at); ++at) {
    int digit = *at - '0';
    // Tests before multiplying, so the product cannot overflow. With bound 2147483647, value
    // 214748364 and digit 8, (bound - 8) / 10 is 214748363, so the value becomes the bound. Later
    // digits are still consumed and leave it there.
    value = value > (bound - digit) / 10 ? bound : value * 10 + digit;
  }
  *end = at;
  return negative ? -value : value;
}

bool is_utf16(const char* text, std::size_t length) {
  if (length < 2) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const unsigned char second = static_cast<unsigned char>(text[1]);
  if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) return true;
  // Places count from 0. Splitting big-endian "a" and a line feed at the feed byte leaves 00 61
  // 00, whose even places are all zero; the little-endian form leaves 61 00, with its odd place
  // zero.
  bool zero_in_odd_places = true, zero_in_even_places = true, all_zero = true;
  for (std::size_t i = 0; i < length; ++i) {
    const bool zero = text[i] == '\0';
    if (i % 2 == 0)
      zero_in_even_places &= zero;
    else
      zero_in_odd_places &= zero;
    all_zero &= zero;
  }
  // A run of nothing but zero bytes would fit both patterns, so it is excluded.
  return !all_zero && (zero_in_odd_places || zero_in_even_places);
}
