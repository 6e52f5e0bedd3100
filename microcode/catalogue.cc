#include "microcode/catalogue.h"

#include "common/message.h"
#include "microcode/table.h"

#include <cstdint>
#include <cstring>

int field_count = 0;
field_catalogue catalogue[MAXFIELDS];

namespace {

// Each field's values are found by a hash of their text. Cells are already
// upper case, so comparing them exactly is comparing them ignoring case.
constexpr unsigned HASH_SLOTS = 128;  // a power of two above MAXCELLS: a probe always ends
unsigned char value_slots[MAXFIELDS][HASH_SLOTS];  // code + 1, or 0 for a free slot

// Values of a field often share a long prefix and differ at their end, so
// the hash mixes the length and the last eight bytes.
unsigned hash_of(const char* text) {
  std::size_t length = std::strlen(text);
  std::uint64_t tail = 0;
  std::size_t take = length < 8 ? length : 8;
  std::memcpy(&tail, text + length - take, take);
  std::uint64_t mixed = (tail ^ (tail >> 29) ^ length) * 0x9E3779B97F4A7C15ull;
  return static_cast<unsigned>(mixed >> 57);  // the top bits depend on every byte
}

// Finds `value` among field p's values, or adds it; false when it was there.
bool add_value(int p, const char* value) {
  field_catalogue& field = catalogue[p];
  unsigned slot = hash_of(value) & (HASH_SLOTS - 1);
  for (; value_slots[p][slot] != 0; slot = (slot + 1) & (HASH_SLOTS - 1))
    if (std::strcmp(field.values[value_slots[p][slot] - 1], value) == 0) return false;
  field.values[field.value_count++] = value;
  value_slots[p][slot] = static_cast<unsigned char>(field.value_count);
  return true;
}

int catalogue_field(int p) {
  field_catalogue& field = catalogue[p];
  field.value_count = 0;
  std::memset(value_slots[p], 0, HASH_SLOTS);
  for (int r = ROW_DEFAULTS; r < table.row_count; ++r) {
    const char* value = find_cell(r, field_column(p));
    if (value != nullptr && add_value(p, value) && field.value_count == MAXCELLS)
      return report_error("gen_unique() MAXCELLS");
  }
  return 0;
}

}  // namespace

void find_fields() {
  field_count = 0;
  if (table.row_count == 0) return;
  // Header cells from column 14 on are never stored empty.
  while (field_count < MAXFIELDS && find_cell(ROW_HEADER, field_column(field_count)) != nullptr)
    ++field_count;
}

const char* field_name(int p) { return find_cell(ROW_HEADER, field_column(p)); }

int field_width(int value_count) {
  int width = 1;
  while (width < 32 && (1LL << width) < value_count) ++width;
  return width;
}

int gen_unique() {
  find_fields();
  for (int p = 0; p < field_count; ++p)
    if (catalogue_field(p)) return 1;
  return 0;
}
