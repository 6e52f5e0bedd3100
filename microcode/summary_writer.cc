#include "microcode/summary_writer.h"

#include "microcode/framing.h"

namespace {

// The end of the group that starts at `first`: the row after its last.
int group_end(const microcode_table& table, const table_plan& plan, int first) {
  int row = first + 1;
  while (row < table.row_count && plan.rows[row].group == first) ++row;
  return row;
}

// The last non-empty flags cell of the group (cells from column 14 on are
// never stored empty).
const char* group_flags(const microcode_table& table, int first, int end) {
  const char* flags = "";
  for (int r = first; r < end; ++r)
    if (find_cell(table, r, COL_FLAGS) != nullptr) flags = find_cell(table, r, COL_FLAGS);
  return flags;
}

// The clocks of this core: the group's rows that are steps.
int group_clocks(const table_plan& plan, int first, int end) {
  int clocks = 0;
  for (int r = first; r < end; ++r)
    if (!plan.rows[r].separator) ++clocks;
  return clocks;
}

// A quoted cell of comma-separated text: a quote inside is doubled.
void write_quoted(std::FILE* out, const char* text) {
  std::fputc('"', out);
  for (; *text != '\0'; ++text) {
    if (*text == '"') std::fputc('"', out);
    std::fputc(*text, out);
  }
  std::fputc('"', out);
}

void write_instruction(std::FILE* out, hdl_language language, const microcode_table& table,
                       const table_plan& plan, int first, int end) {
  write_comment(out, language, "--,");
  std::fprintf(out, "%s,", cell_text(table, first, COL_MNEMONIC));
  write_quoted(out, cell_text(table, first, COL_MODE));
  std::fprintf(out, ",%s,%s", cell_text(table, first, COL_OPCODE),
               cell_text(table, first, COL_CLOCKS));
  std::fprintf(out, ",%d,%s\n", group_clocks(plan, first, end), group_flags(table, first, end));
}

}  // namespace

void write_summary(const microcode_table& table, const field_catalogue& catalogue,
                   hdl_language language, std::FILE* out) {
  write_rule(out, language);
  write_rule(out, language);
  std::fputs("\n", out);
  write_rule(out, language);
  write_rule(out, language);
  write_comment(out, language, "--,Torvane-6502 Opcode Summary\n");
  write_comment(out, language, "--  \n");
  write_comment(out, language,
                "--,Neumonic,Addr Mode,Opcode,Original Clks,Torvane-6502 Clks,Flags\n");
  // Rows before the first instruction belong to no group and are skipped.
  const table_plan& plan = catalogue.plan;
  for (int row = ROW_FIRST_MICROCODE; row < table.row_count;) {
    if (plan.rows[row].group != row) {
      ++row;
      continue;
    }
    int end = group_end(table, plan, row);
    write_instruction(out, language, table, plan, row, end);
    row = end;
  }
  write_comment(out, language, "--\n");
  write_comment(out, language, "--\n");
  write_rule(out, language);
  write_rule(out, language);
  std::fputs("\n\n", out);
}
