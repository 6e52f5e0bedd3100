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
    report_warning(nullptr,
                   "line 1: column %s is not a field: the field list ends at the empty column %d.",
                   columns, gap);
  else if (count > 1)
    report_warning(nullptr,
                   "line 1: columns %s are not fields: the field list ends at the empty column %d.",
                   columns, gap);
}

bool has_mode_opcode_or_clocks(const microcode_table& table, int row) {
  for (int column : {COL_MODE, COL_OPCODE, COL_CLOCKS})
    if (cell_text(table, row, column)[0] != '\0') return true;
  return false;
}

// Finds a step given again in one pass over each instruction: the row of
// each step from 0 to STEP_MAX seen so far, and for the rare step outside
// them (a row that sets no field) the instruction's earlier rows.
struct step_rows {
  int group;
  int row_of[STEP_MAX + 1];
};

// The earlier row of the instruction with the step of `row`, or -1; notes
// `row` for the rows after it.
int earlier_step(step_rows& seen, const table_plan& plan, int row) {
  const row_facts& facts = plan.rows[row];
  if (seen.group != facts.group) {
    seen.group = facts.group;
    for (int& r : seen.row_of) r = -1;
  }
  if (facts.step < 0 || facts.step > STEP_MAX) {
    for (int r = facts.group; r < row; ++r)
      if (!plan.rows[r].separator && plan.rows[r].step == facts.step) return r;
    return -1;
  }
  int& first = seen.row_of[facts.step];
  if (first >= 0) return first;
  first = row;
  return -1;
}

}  // namespace

void write_warnings(const microcode_table& table, const field_catalogue& catalogue) {
  const int fields = catalogue.field_count;
  const table_plan& plan = catalogue.plan;
  if (table.row_count > 0) warn_about_header(table, fields);
  int first_with_opcode[OPCODES];
  for (int& row : first_with_opcode) row = -1;
  step_rows seen = {NO_GROUP, {}};
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    const row_facts& facts = plan.rows[r];
    if (facts.group == r) {
      int opcode = facts.opcode;
      if (opcode >= 0 && first_with_opcode[opcode] >= 0)
        report_warning(nullptr, "line %d: opcode %02X of %s is also the opcode of line %d.",
                       line_of(r), static_cast<unsigned>(opcode),
                       shown(cell_text(table, r, COL_MNEMONIC)).text,
                       line_of(first_with_opcode[opcode]));
      else if (opcode >= 0)
        first_with_opcode[opcode] = r;
    } else if (has_mode_opcode_or_clocks(table, r)) {
      report_warning(nullptr,
                     "line %d: a mode, opcode or clock count on a row without a mnemonic (a "
                     "forgotten mnemonic?).",
                     line_of(r));
    }
    if (facts.group == NO_GROUP || facts.separator) continue;
    int earlier = earlier_step(seen, plan, r);
    if (earlier >= 0)
      report_warning(nullptr, "line %d: step %d of %s is given again (first in line %d).",
                     line_of(r), facts.step,
                     shown(cell_text(table, facts.group, COL_MNEMONIC)).text, line_of(earlier));
  }
}
