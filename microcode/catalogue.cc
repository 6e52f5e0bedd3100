#include "microcode/catalogue.h"

#include "common/message.h"

#include <cstring>

namespace {

// FNV-1a. Cells are already upper case, so comparing them exactly is
// comparing them ignoring case.
unsigned hash_of(std::string_view text) {
  unsigned hash = 2166136261u;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The code of `value` among the field's values, which it joins if it is new.
int code_of(field_values& field, std::string_view value) {
  unsigned slot = hash_of(value) % VALUE_SLOTS;
  for (; field.slots[slot] != 0; slot = (slot + 1) % VALUE_SLOTS) {
    int code = field.slots[slot] - 1;
    if (field.values[code] == value) return code;
  }
  int code = field.value_count++;
  field.values[code] = value;
  field.slots[slot] = static_cast<unsigned char>(code + 1);
  return code;
}

// Catalogues the field's cell in row r; 1 after a message when the field
// has too many values.
int catalogue_cell(field_values& field, const char* value, int r) {
  field.row_codes[r] = 0;
  if (value == nullptr) return 0;
  int known = field.value_count;
  field.row_codes[r] = static_cast<unsigned char>(code_of(field, value) + 1);
  if (field.value_count > known && field.value_count == MAXCELLS)
    return report_error("gen_unique() MAXCELLS");
  return 0;
}

}  // namespace

int find_fields(const microcode_table& table) {
  int count = 0;
  if (table.row_count == 0) return 0;
  // Header cells from column 14 on are never stored empty.
  while (count < MAXFIELDS && field_name(table, count) != nullptr) ++count;
  return count;
}

int field_width(int value_count) {
  int width = 1;
  while (width < 32 && (1LL << width) < value_count) ++width;
  return width;
}

int build_catalogue(const microcode_table& table, int field_count, field_catalogue& catalogue) {
  catalogue.field_count = field_count;
  for (int p = 0; p < field_count; ++p) {
    catalogue.fields[p].value_count = 0;
    std::memset(catalogue.fields[p].slots, 0, VALUE_SLOTS);
  }
  for (int r = ROW_DEFAULTS; r < table.row_count; ++r)
    for (int p = 0; p < field_count; ++p)
      if (catalogue_cell(catalogue.fields[p], find_cell(table, r, field_column(p)), r)) return 1;
  return 0;
}
