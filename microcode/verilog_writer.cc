#include "microcode/verilog_writer.h"

#include "common/text.h"
#include "microcode/catalogue.h"
#include "microcode/framing.h"
#include "microcode/table.h"

#include <cstdint>

namespace {

constexpr int ADDRESS_BITS = 11;  // 8 opcode bits and 3 step bits

char address_digits[BINARY_DIGITS_MAX + 1];

// Writes a declaration: with a bit range for fields of two or more bits.
void write_declaration(std::FILE* out, const char* scalar, const char* ranged,
                       int p) {
  int width = field_width(catalogue[p].value_count);
  if (width >= 2)
    std::fprintf(out, ranged, width - 1, field_name(p));
  else
    std::fprintf(out, scalar, field_name(p));
}

void write_top_module(std::FILE* out) {
  write_rule(out);
  write_rule(out);
  std::fputs("// The top level rom\n", out);
  std::fputs("module mc_rom (opcode, step", out);
  for (int p = 0; p < field_count; ++p) std::fprintf(out, ", %s", field_name(p));
  std::fputs(");\n\n", out);
  std::fputs("    input   [ 7:0]  opcode;\n", out);
  std::fputs("    input   [ 2:0]  step;\n", out);
  for (int p = 0; p < field_count; ++p) {
    write_declaration(out, "    output          %s;\n", "    output  [%2d:0]  %s;\n", p);
    write_declaration(out, "    wire            %s;\n", "    wire    [%2d:0]  %s;\n", p);
  }
  std::fputs("    wire    [10:0]  addr;\n\n", out);
  std::fputs("  assign addr = {opcode, step} ;\n\n", out);
  for (int p = 0; p < field_count; ++p)
    std::fprintf(out, "  %s_rom U%02d (addr, %s);\n", field_name(p), p, field_name(p));
  std::fputs("\nendmodule\n\n", out);
}

// The address of a microcode row: the group's opcode and the row's step.
const char* row_address(int group, int row) {
  std::uint32_t opcode = static_cast<std::uint32_t>(parse_opcode(table_cell(group, COL_OPCODE)));
  int step;
  read_step(cell_text(row, COL_STEP), &step);  // checked: a number from 0 to 7, or empty at 0
  to_binary((opcode << STEP_BITS) | static_cast<std::uint32_t>(step), ADDRESS_BITS, address_digits);
  return address_digits;
}

// One item per row that sets the field, in table order; the default covers
// every other address.
void write_case_items(std::FILE* out, int p) {
  const char* name = field_name(p);
  int group = -1;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    if (starts_group(r)) group = r;
    const char* value = table_cell(r, field_column(p));
    if (value == nullptr || group < 0) continue;
    std::fprintf(out, "    11'b%s : %s <= %s_MC_%s;\n", row_address(group, r), name,
                 name, value);
  }
  std::fprintf(out, "    default         : %s <= %s_MC_%s;\n", name, name,
               cell_text(ROW_DEFAULTS, field_column(p)));
}

void write_field_module(std::FILE* out, int p) {
  const char* name = field_name(p);
  write_rule(out);
  write_rule(out);
  std::fprintf(out, "module %s_rom (addr, %s);\n\n", name, name);
  std::fputs("input   [10:0]  addr;\n", out);
  write_declaration(out, "output          %s;\n", "output  [%2d:0]  %s;\n", p);
  write_declaration(out, "reg             %s;\n", "reg     [%2d:0]  %s;\n", p);
  std::fputs("\n", out);
  for (int k = 0; k < catalogue[p].value_count; ++k)
    std::fprintf(out, "parameter %s_MC_%-20s = 8'h%02X;\n", name, catalogue[p].values[k], k);
  std::fputs("\nalways @ (addr)\n  case (addr)\n", out);
  write_case_items(out, p);
  std::fputs("  endcase\n\nendmodule\n\n", out);
}

}  // namespace

void write_verilog(std::FILE* out) {
  write_top_module(out);
  for (int p = 0; p < field_count; ++p) write_field_module(out, p);
}
