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
unsigned hash_of(const char* text, std::size_t length) {
  std::uint64_t tail = 0;
  std::size_t take = length < 8 ? length : 8;
  std::memcpy(&tail, text + length - take, take);
  std::uint64_t mixed = (tail ^ (tail >> 29) ^ length) * 0x9E3779B97F4A7C15ull;
  return static_cast<unsigned>(mixed >> 57);  // the top bits depend on every byte
}

// Whether two texts of `length` bytes are the same. Values are short, and
// comparing them a word at a time here costs less than calling memcmp.
bool same_text(const char* a, const char* b, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The code of `value` among field p's values, which it joins if it is new.
int code_of(int p, const char* value) {
  field_catalogue& field = catalogue[p];
  const std::size_t length = std::strlen(value);
  unsigned slot = hash_of(value, length) & (HASH_SLOTS - 1);
  for (; value_slots[p][slot] != 0; slot = (slot + 1) & (HASH_SLOTS - 1)) {
    int code = value_slots[p][slot] - 1;
    if (field.value_lengths[code] == length && same_text(field.values[code], value, length))
      return code;
  }
  int code = field.value_count++;
  field.values[code] = value;
  field.value_lengths[code] = length;
  value_slots[p][slot] = static_cast<unsigned char>(code + 1);
  return code;
}

// Catalogues field p's cell in row r; 1 after a message when the field
// has too many values.
int catalogue_cell(int p, int r) {
  field_catalogue& field = catalogue[p];
  const char* value = find_cell(r, field_column(p));
  field.row_codes[r] = 0;
  if (value == nullptr) return 0;
  int known = field.value_count;
  field.row_codes[r] = static_cast<unsigned char>(code_of(p, value) + 1);
  if (field.value_count > known && field.value_count == MAXCELLS)
    return report_error("gen_unique() MAXCELLS");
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
  for (int p = 0; p < field_count; ++p) {
    catalogue[p].value_count = 0;
    std::memset(value_slots[p], 0, HASH_SLOTS);
  }
  // Row by row, every field of a row at once, so that the table, larger
  // than a core's cache, is read once rather than once per field.
  for (int r = ROW_DEFAULTS; r < table.row_count; ++r)
    for (int p = 0; p < field_count; ++p)
      if (catalogue_cell(p, r)) return 1;
  return 0;
}
