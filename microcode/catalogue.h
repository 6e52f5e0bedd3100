// The control fields named in the header row and the distinct values of each.
#pragma once

#include "microcode/table.h"

#include <cstddef>
#include <string_view>

constexpr int MAXFIELDS = 32;
constexpr int MAXCELLS = 64;  // value slots; a field may use 63 of them

struct field_catalogue {
  int value_count;
  const char* values[MAXCELLS];  // cell texts of the table; code = index
  std::size_t value_lengths[MAXCELLS];
  // The code + 1 of each row's value, 0 where the row has none; rows from
  // the defaults row on, so that the writer looks up no cell again.
  unsigned char row_codes[MAXROWS];
};

extern int field_count;
extern field_catalogue catalogue[MAXFIELDS];

// Finds the fields named in the header row: columns 14 on, up to the first
// empty one, at most MAXFIELDS.
void find_fields();

// Finds the fields and gives every distinct value of each field its code,
// in order of first appearance from the defaults row on. Returns 0, or 1
// after printing "Error:  gen_unique() MAXCELLS" when a field has more
// than MAXCELLS - 1 values.
int gen_unique();

// Bits of a field with `value_count` values: the smallest w >= 1 with
// 2^w >= value_count.
int field_width(int value_count);

// Field p's name, from the header row.
const char* field_name(int p);

// Field p's value of code k.
inline std::string_view field_value(int p, int k) {
  return {catalogue[p].values[k], catalogue[p].value_lengths[k]};
}

// Field p's value in row r, from the defaults row on; empty where the row
// has none (a field's cells are never stored empty).
inline std::string_view row_value(int p, int r) {
  unsigned code = catalogue[p].row_codes[r];
  return code == 0 ? std::string_view() : field_value(p, static_cast<int>(code) - 1);
}

// The table column of field p.
constexpr int field_column(int p) { return COL_FIRST_FIELD + p; }
