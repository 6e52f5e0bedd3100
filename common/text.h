// Text helpers shared by the microcode generator and the ROM template filler.
#pragma once

#include "common/ascii.h"

#include <cstdint>

// Most digits to_binary writes; its buffer needs one byte more.
constexpr int BINARY_DIGITS_MAX = 32;

// Writes the low `bits` bits of `value` (1 to BINARY_DIGITS_MAX) into `out`
// as '0' and '1' characters, most significant bit first, followed by a zero
// byte. `out` must hold at least bits + 1 bytes.
void to_binary(std::uint32_t value, int bits, char* out);


// Removes all white space from the end of `text` in place.
void trim_trailing(char* text);
