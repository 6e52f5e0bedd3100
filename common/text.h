// Text helpers shared by the microcode generator and the ROM template filler.
#pragma once

#include "common/ascii.h"

#include <cstddef>
#include <cstdint>

// Most digits to_binary writes; its buffer needs one byte more.
constexpr int BINARY_DIGITS_MAX = 32;

// Writes the low `bits` bits of `value` (1 to BINARY_DIGITS_MAX) into `out`
// as '0' and '1' characters, most significant bit first, followed by a zero
// byte. `out` must hold at least bits + 1 bytes.
void to_binary(std::uint32_t value, int bits, char* out);

// Removes all white space from the end of `text` in place.
void trim_trailing(char* text);

// The decimal number at the start of `text` as atoi reads it: white space,
// an optional sign and digits, held to -limit - 1..limit (the range of int
// for INT_MAX) so that no text can overflow. `*end` is set after the
// digits, or to `text` when there are none (the value is then 0).
long long decimal_prefix(const char* text, long long limit, const char** end);

// Whether the first line of a text, `length` bytes of `text` without its
// line end, shows UTF-16: it starts with a byte-order mark of UTF-16, or it
// holds two bytes or more, not all of them zero, with a zero in every
// odd-numbered or in every even-numbered place.
bool is_utf16(const char* text, std::size_t length);
