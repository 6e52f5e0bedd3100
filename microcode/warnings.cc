#include "microcode/warnings.h"

#include "common/message.h"

#include <cstdio>

namespace {

constexpr int OPCODES = 256;
constexpr std::size_t COLUMN_LIST_SIZE = 4 * MAXCOLUMNS;

// A header that names more fields than a table holds: the names from
// column 46 on are not read.
int warn_about_fields_past_the_last(const microcode_table& table) {
  int named = MAXFIELDS;
  while (field_column(named) < MAXCOLUMNS &&
         find_cell(table, ROW_HEADER, field_column(named)) != nullptr)
    ++named;
  if (named == MAXFIELDS) return 0;
  return report_warning(
      nullptr, at_row(table, ROW_HEADER),
      "the header names %d fields; a table holds at most %d, so \"%s\" (column %d) and "
      "those after it are not read.",
      named, MAXFIELDS, shown(find_cell(table, ROW_HEADER, field_column(MAXFIELDS))).text,
      field_column(MAXFIELDS));
}

// The header's field list ends at its first empty column; named columns
// right of it, before the flags column, are no fields.
int warn_about_header(const microcode_table& table, int fields) {
  int warnings = 0;
  if (fields == 0)
    warnings += report_warning(nullptr, at_row(table, ROW_HEADER), "the header names no field.");
  if (fields == MAXFIELDS) warnings += warn_about_fields_past_the_last(table);
  const int gap = field_column(fields);
  if (fields == MAXFIELDS || gap >= COL_FLAGS) return warnings;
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
    warnings += report_warning(
        nullptr, at_row(table, ROW_HEADER),
        "column %s is not a field: the field list ends at the empty column %d.", columns, gap);
  else if (count > 1)
    warnings += report_warning(
        nullptr, at_row(table, ROW_HEADER),
        "columns %s are not fields: the field list ends at the empty column %d.", columns, gap);
  return warnings;
}

bool has_mode_opcode_or_clocks(const microcode_table& table, int row) {
  for (int column : {COL_MODE, COL_OPCODE, COL_CLOCKS})
    if (cell_text(table, row, column)[0] != '\0') return true;
  return false;
}

// What an instruction's rows hold: which steps from 0 to STEP_MAX, and how
// many rows that are steps.
struct instruction_steps {
  bool has[STEP_MAX + 1];
  int highest;  // -1 for none
  int step_rows;
};

instruction_steps steps_of(const microcode_table& table, const table_plan& plan, int first) {
  instruction_steps steps = {{}, -1, 0};
  for (int r = first; r < table.row_count && plan.rows[r].group == first; ++r) {
    const row_facts& facts = plan.rows[r];
    if (facts.separator) continue;
    ++steps.step_rows;
    if (facts.step < 0 || facts.step > STEP_MAX) continue;
    steps.has[facts.step] = true;
    if (facts.step > steps.highest) steps.highest = facts.step;
  }
  return steps;
}

// A step missing below an instruction's highest: the ROM runs the defaults
// there, one idle clock more than the summary says.
int warn_about_step_gaps(const microcode_table& table, const instruction_steps& steps, int first) {
  char list[4 * (STEP_MAX + 1)] = "";
  std::size_t used = 0;
  for (int k = 0; k <= steps.highest; ++k)
    if (steps.has[k])
      used += std::snprintf(list + used, sizeof list - used, "%s%d", used == 0 ? "" : ", ", k);
  int warnings = 0;
  for (int k = 0; k < steps.highest; ++k)
    if (!steps.has[k])
      warnings +=
          report_warning(nullptr, at_row(table, first), "%s has no step %d (its steps are %s).",
                         shown(cell_text(table, first, COL_MNEMONIC)).text, k, list);
  return warnings;
}

// A lone cell in the mnemonic column, with no opcode and no step after it:
// a heading, which the summary would list as an instruction of one clock.
int warn_about_heading(const microcode_table& table, int fields, const instruction_steps& steps,
                       int first) {
  if (steps.step_rows != 1) return 0;
  for (int column : {COL_MODE, COL_OPCODE, COL_CLOCKS, COL_STEP})
    if (cell_text(table, first, column)[0] != '\0') return 0;
  for (int p = 0; p < fields; ++p)
    if (find_cell(table, first, field_column(p)) != nullptr) return 0;
  return report_warning(nullptr, at_row(table, first),
                        "\"%s\" starts an instruction without an opcode or steps (a heading in the "
                        "mnemonic column?).",
                        shown(cell_text(table, first, COL_MNEMONIC)).text);
}

// Rows of microcode appended below the END row: neither in the ROM nor in
// the summary.
int warn_about_rows_after_end(const microcode_table& table) {
  const after_end_rows& after = table.after_end;
  if (after.count == 1)
    return report_warning(
        nullptr, at_line(table.path, after.end_line),
        "the table ends at its END row; line %d after it looks like a microcode row and "
        "is not read.",
        after.first_line);
  if (after.count > 1)
    return report_warning(nullptr, at_line(table.path, after.end_line),
                          "the table ends at its END row; %d lines after it look like microcode "
                          "rows and are not read (the first is line %d).",
                          after.count, after.first_line);
  return 0;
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

int write_warnings(const microcode_table& table, const field_catalogue& catalogue) {
  const int fields = catalogue.field_count;
  const table_plan& plan = catalogue.plan;
  int warnings = table.row_count > 0 ? warn_about_header(table, fields) : 0;
  int first_with_opcode[OPCODES];
  for (int& row : first_with_opcode) row = -1;
  step_rows seen = {NO_GROUP, {}};
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    const row_facts& facts = plan.rows[r];
    if (facts.group == r) {
      int opcode = facts.opcode;
      if (opcode >= 0 && first_with_opcode[opcode] >= 0)
        warnings += report_warning(
            nullptr, at_row(table, r), "opcode %02X of %s is also the opcode of line %d.",
            static_cast<unsigned>(opcode), shown(cell_text(table, r, COL_MNEMONIC)).text,
            line_of(first_with_opcode[opcode]));
      else if (opcode >= 0)
        first_with_opcode[opcode] = r;
      const instruction_steps steps = steps_of(table, plan, r);
      warnings += warn_about_step_gaps(table, steps, r);
      warnings += warn_about_heading(table, fields, steps, r);
    } else if (has_mode_opcode_or_clocks(table, r)) {
      warnings += report_warning(
          nullptr, at_row(table, r),
          "a mode, opcode or clock count on a row without a mnemonic (a forgotten mnemonic?).");
    }
    if (facts.group == NO_GROUP || facts.separator) continue;
    int earlier = earlier_step(seen, plan, r);
    if (earlier >= 0)
      warnings += report_warning(
          nullptr, at_row(table, r), "step %d of %s is given again (first in line %d).", facts.step,
          shown(cell_text(table, facts.group, COL_MNEMONIC)).text, line_of(earlier));
  }
  return warnings + warn_about_rows_after_end(table);
}
