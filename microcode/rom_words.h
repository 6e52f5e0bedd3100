// The ROM's contents as the table gives them: each field's code at each of
// the 2048 addresses {opcode, step}. Where rows give one address, the
// first row that sets the field wins, as the ROM's case item does; every
// other address holds the field's default.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"

constexpr int OPCODE_BITS = 8;
constexpr int ADDRESS_BITS = OPCODE_BITS + STEP_BITS;
constexpr int ROM_ADDRESSES = 1 << ADDRESS_BITS;

struct rom_words {
  unsigned char codes[MAXFIELDS][ROM_ADDRESSES];
};

void fill_rom_words(const microcode_table& table, const field_catalogue& catalogue,
                    rom_words& words);
