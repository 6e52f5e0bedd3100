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

// The code of `value` among the field's values, or -1.
int find_code(const field_values& field, std::string_view value, unsigned* free_slot) {
  unsigned slot = hash_of(value) % VALUE_SLOTS;
  for (; field.slots[slot] != 0; slot = (slot + 1) % VALUE_SLOTS) {
    int code = field.slots[slot] - 1;
    if (field.values[code] == value) return code;
  }
  *free_slot = slot;
  return -1;
}

void give_code(field_values& field, std::string_view value, int code, unsigned slot) {
  field.values[code] = value;
  field.slots[slot] = static_cast<unsigned char>(code + 1);
  if (code >= field.value_count) field.value_count = code + 1;
}

// The lowest code that no value of the field has, or -1.
int lowest_free_code(const field_values& field) {
  for (int code = 0; code < MAXCELLS; ++code)
    if (field.values[code].empty()) return code;
  return -1;
}

void clear_field(field_values& field) {
  field.value_count = 0;
  field.used_count = 0;
  for (int code = 0; code < MAXCELLS; ++code) {
    field.values[code] = std::string_view();
    field.in_table[code] = false;
    field.pinned[code] = false;
  }
  std::memset(field.slots, 0, VALUE_SLOTS);
}

void pin_codes(field_values& field, int p, const pinned_codes& pins) {
  for (int i = 0; i < pins.count; ++i) {
    const pinned_code& pin = pins.pins[i];
    if (pin.field != p) continue;
    unsigned slot;
    const std::string_view value(pin.constant + pin.value_at);
    if (find_code(field, value, &slot) >= 0) continue;  // the file lists it twice: refused before
    give_code(field, value, pin.code, slot);
    field.pinned[pin.code] = true;
  }
}

// Catalogues the field's cell in row r; 1 after a message when the field
// has too many values or no free code for a new one.
int catalogue_cell(const microcode_table& table, const pinned_codes* pins, field_values& field,
                   const char* value, int p, int r) {
  field.row_codes[r] = 0;
  if (value == nullptr) return 0;
  unsigned slot;
  int code = find_code(field, value, &slot);
  if (code < 0) {
    code = lowest_free_code(field);
    if (code < 0)
      return report_error(about_file(pins->path),
                          "field %s has no free code in '%s' (%d are taken); remove the values it "
                          "no longer uses.",
                          field_name(table, p), shown_name(pins->path).text, MAXCELLS);
    give_code(field, value, code, slot);
  }
  if (!field.in_table[code]) {
    field.in_table[code] = true;
    field.first_row[code] = r;
    if (++field.used_count == MAXCELLS)
      return report_error(in_table(table), "gen_unique() MAXCELLS");
  }
  field.row_codes[r] = static_cast<unsigned char>(code + 1);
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

int build_catalogue(const microcode_table& table, int field_count, const pinned_codes* pins,
                    field_catalogue& catalogue) {
  catalogue.field_count = field_count;
  for (int p = 0; p < field_count; ++p) {
    clear_field(catalogue.fields[p]);
    if (pins != nullptr) pin_codes(catalogue.fields[p], p, *pins);
  }
  for (int r = ROW_DEFAULTS; r < table.row_count; ++r)
    for (int p = 0; p < field_count; ++p)
      if (catalogue_cell(table, pins, catalogue.fields[p], find_cell(table, r, field_column(p)), p,
                         r))
        return 1;
  return 0;
}

void drop_unused_values(field_catalogue& catalogue) {
  for (int p = 0; p < catalogue.field_count; ++p) {
    field_values& field = catalogue.fields[p];
    int highest = -1;
    for (int code = 0; code < field.value_count; ++code) {
      if (!field.in_table[code]) field.values[code] = std::string_view();
      if (field.in_table[code]) highest = code;
    }
    field.value_count = highest + 1;
  }
}
