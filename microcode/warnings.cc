#include "microcode/warnings.h"

#include "common/message.h"

#include <cstdio>

namespace {

constexpr int OPCODES = 256;
constexpr std::size_t COLUMN_LIST_SIZE = 4 * MAXCOLUMNS;

// The header's field list ends at its first empty column; named columns
// right of it, before the flags column, are no fields.
void warn_about_header(const microcode_table& table, int fields) {
  if (fields == 0) report_warning(nullptr, "line 1: the header names no field.");
  const int gap = field_column(fields);
  if (fields == MAXFIELDS || gap >= COL_FLAGS) return;
  char columns[COLUMN_LIST_SIZE] = "";
  int count = 0;
  std::size_t used = 0;
  for (int column = gap + 1; column < COL_FLAGS; ++column) {
    if (find_cell(table, ROW_HEADER, column) == nullptr) continue;
    used += std::snprintf(columns + used, COLUMN_LIST_SIZE - used, "%s%d", count == 0 ? "" : ", ",
                          column);
    ++count;
  }
  if (count == 1)
    report_warning(nullptr, "line 1: column %s is not a field: the field list ends at the empty column %d.",
                   columns, gap);
  else if (count > 1)
    report_warning(nullptr, "line 1: columns %s are not fields: the field list ends at the empty column %d.",
                   columns, gap);
}

bool has_mode_opcode_or_clocks(const microcode_table& table, int row) {
  for (int column : {COL_MODE, COL_OPCODE, COL_CLOCKS})
    if (cell_text(table, row, column)[0] != '\0') return true;
  return false;
}

// The step of a row that checks let through: a number, or 0 when empty.
int step_of(const microcode_table& table, int row) {
  int step;
  read_step(cell_text(table, row, COL_STEP), &step);
  return step;
}

// The first row of the instruction from `group` on, before `row`, that is
// a step with the same number as `row`; -1 if none.
int earlier_step(const microcode_table& table, int fields, int group, int row) {
  const int step = step_of(table, row);
  for (int r = group; r < row; ++r)
    if (!is_separator(table, r, fields) && step_of(table, r) == step) return r;
  return -1;
}

}  // namespace

void write_warnings(const microcode_table& table, const field_catalogue& catalogue) {
  const int fields = catalogue.field_count;
  if (table.row_count > 0) warn_about_header(table, fields);
  int first_with_opcode[OPCODES];
  for (int& row : first_with_opcode) row = -1;
  int group = -1;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    if (starts_group(table, r)) {
      group = r;
      int opcode = parse_opcode(find_cell(table, r, COL_OPCODE));
      if (opcode >= 0 && first_with_opcode[opcode] >= 0)
        report_warning(nullptr, "line %d: opcode %02X of %s is also the opcode of line %d.", line_of(r),
                       static_cast<unsigned>(opcode), shown(cell_text(table, r, COL_MNEMONIC)).text,
                       line_of(first_with_opcode[opcode]));
      else if (opcode >= 0)
        first_with_opcode[opcode] = r;
    } else if (has_mode_opcode_or_clocks(table, r)) {
      report_warning(
          nullptr, "line %d: a mode, opcode or clock count on a row without a mnemonic (a forgotten "
          "mnemonic?).",
          line_of(r));
    }
    if (group < 0 || is_separator(table, r, fields)) continue;
    int earlier = earlier_step(table, fields, group, r);
    if (earlier >= 0)
      report_warning(nullptr, "line %d: step %d of %s is given again (first in line %d).", line_of(r),
                     step_of(table, r), shown(cell_text(table, group, COL_MNEMONIC)).text,
                     line_of(earlier));
  }
}
