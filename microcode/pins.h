// The pinned store: the codes that a codes file pins (codes.h reads them,
// the catalogue gives them to the values), its constants each with its code
// and its line there and, once the table's fields are known, the field and
// value it names. The names are kept in this store of their own, since a
// value that the table no longer uses is in no cell.
#pragma once

#include "microcode/table.h"

#include <cstddef>

constexpr int PINS_MAX = MAXFIELDS * MAXCELLS;  // MAXCELLS codes for each field
constexpr std::size_t CONSTANT_SIZE = 1024;     // FIELD_MC_VALUE and a zero
struct pinned_code {
  char constant[CONSTANT_SIZE];
  int code;
  int line;
  int field;             // -1 until the fields are known
  std::size_t value_at;  // where the value starts in `constant`
};
struct pinned_codes {
  const char* path;  // the codes file, as the user named it
  int count;
  pinned_code pins[PINS_MAX + 1];  // one more: a code line past the last is read, then refused
};
