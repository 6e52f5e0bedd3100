#include "microcode/rom_words.h"

#include <cstring>

void fill_rom_words(const microcode_table& table, const field_catalogue& catalogue,
                    rom_words& words) {
  for (int p = 0; p < catalogue.field_count; ++p) {
    const field_values& field = catalogue.fields[p];
    bool set[ROM_ADDRESSES] = {};
    std::memset(words.codes[p], field.row_codes[ROW_DEFAULTS] - 1, ROM_ADDRESSES);
    for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
      const int address = catalogue.plan.rows[r].address;
      if (field.row_codes[r] == 0 || address == NO_ADDRESS || set[address]) continue;
      set[address] = true;
      words.codes[p][address] = static_cast<unsigned char>(field.row_codes[r] - 1);
    }
  }
}
