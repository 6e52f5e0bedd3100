// The control fields named in the header row and the distinct values of each.
#pragma once

#include "microcode/pins.h"
#include "microcode/table.h"

#include <cstddef>
#include <string_view>

// Slots of the hash that finds a field's values: a power of two above
// MAXCELLS, so that a probe always meets a free slot.
constexpr unsigned VALUE_SLOTS = 128;

// A field's values by code. Without a codes file the codes follow the
// order of first appearance, and every value is one of the table's. With
// one, each value it lists keeps its code there, a value it lacks takes the
// lowest free code, and a value that the table no longer uses keeps its
// code too: it takes its code but is no parameter of the ROM.
struct field_values {
  int value_count;                    // the highest code given + 1; the width follows it
  int used_count;                     // distinct values of the table
  std::string_view values[MAXCELLS];  // a cell of the table or a pinned name; empty for no value
  bool in_table[MAXCELLS];            // the table uses it: a parameter of the ROM
  bool pinned[MAXCELLS];              // its code came from the codes file
  int first_row[MAXCELLS];            // where the table first uses it
  // The code + 1 of each row's value, 0 where the row has none; rows from
  // the defaults row on, so that the writer looks up no cell again.
  unsigned char row_codes[MAXROWS];
  unsigned char slots[VALUE_SLOTS];  // code + 1 of the value hashed there, 0 for none
};

// What the checks found of each row, for the passes that write and warn,
// so that no row is interpreted twice.
constexpr int NO_GROUP = -1;    // a row above the first instruction
constexpr int NO_ADDRESS = -1;  // a row that writes nothing to the ROM
struct row_facts {
  int group;       // the first row of its instruction, or NO_GROUP
  int step;        // 0 for an empty step cell; any number on a row that sets no field
  int address;     // {opcode, step}, where the row sets a field, or NO_ADDRESS
  int opcode;      // of its instruction, or OPCODE_MISSING or OPCODE_MALFORMED
  bool separator;  // a row that only separates instructions: no step
};
struct table_plan {
  row_facts rows[MAXROWS];
};

struct field_catalogue {
  int field_count;
  field_values fields[MAXFIELDS];
  table_plan plan;  // filled by check_rows
};

// The number of fields named in the header row: columns 14 on, up to the
// first empty one, at most MAXFIELDS.
int find_fields(const microcode_table& table);

// Gives every distinct value of each of the first `field_count` fields its
// code: its pinned code (`pins`, null when there is no codes file), else
// the lowest code still free, so in order of first appearance from the
// defaults row on. Returns 0, or 1 after printing "Error:  gen_unique()
// MAXCELLS" when a field has more than MAXCELLS - 1 values, or after
// saying that a field has no free code left.
int build_catalogue(const microcode_table& table, int field_count, const pinned_codes* pins,
                    field_catalogue& catalogue);

// Drops the values that the codes file pins and the table no longer uses
// (--prune): no code, no constant, and a field's width follows the codes
// the table uses.
void drop_unused_values(field_catalogue& catalogue);

// Bits of a field with `value_count` values: the smallest w >= 1 with
// 2^w >= value_count.
int field_width(int value_count);

// The table column of field p.
constexpr int field_column(int p) { return COL_FIRST_FIELD + p; }

// Field p's name, from the header row.
inline const char* field_name(const microcode_table& table, int p) {
  return find_cell(table, ROW_HEADER, field_column(p));
}

// Field p's value in row r, from the defaults row on; empty where the row
// has none (a field's cells are never stored empty).
inline std::string_view row_value(const field_values& field, int r) {
  unsigned code = field.row_codes[r];
  return code == 0 ? std::string_view() : field.values[code - 1];
}
