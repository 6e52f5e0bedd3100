#include "microcode/verilog_writer.h"

#include "common/text.h"
#include "common/text_out.h"
#include "microcode/catalogue.h"
#include "microcode/framing.h"
#include "microcode/table.h"

#include <cstdint>

namespace {

constexpr int OPCODE_BITS = 8;
constexpr int ADDRESS_BITS = OPCODE_BITS + STEP_BITS;
constexpr std::size_t RANGE_SIZE = 8;             // "[ 7:0]  ", or as many blanks for a scalar
constexpr std::size_t PARAMETER_NAME_WIDTH = 20;  // values are padded to it after NAME_MC_

text_out verilog;

// The address digits of every microcode row that belongs to an
// instruction, worked out once for all fields.
char row_addresses[MAXROWS][ADDRESS_BITS + 1];

void put_rule() { put(verilog, RULE_LINE); }

// "[ n:0]  " for a vector of `bits` bits, blanks of the same width for one bit.
void put_range(int bits) {
  if (bits < 2) {
    put(verilog, std::string_view("        ", RANGE_SIZE));
    return;
  }
  put(verilog, "[");
  put_number(verilog, bits - 1, 2);
  put(verilog, ":0]  ");
}

// A declaration line: `keyword` (padded as the module writes it), the range
// of `bits` and the name.
void put_signal(std::string_view keyword, int bits, std::string_view name) {
  put(verilog, keyword);
  put_range(bits);
  put(verilog, name);
  put(verilog, ";\n");
}

// The declaration line of field p.
void put_declaration(std::string_view keyword, int p) {
  put_signal(keyword, field_width(catalogue[p].value_count), field_name(p));
}

void put_top_module() {
  put_rule();
  put_rule();
  put(verilog, "// The top level rom\n");
  put(verilog, "module mc_rom (opcode, step");
  for (int p = 0; p < field_count; ++p) {
    put(verilog, ", ");
    put(verilog, field_name(p));
  }
  put(verilog, ");\n\n");
  put_signal("    input   ", OPCODE_BITS, "opcode");
  put_signal("    input   ", STEP_BITS, "step");
  for (int p = 0; p < field_count; ++p) {
    put_declaration("    output  ", p);
    put_declaration("    wire    ", p);
  }
  put_signal("    wire    ", ADDRESS_BITS, "addr");
  put(verilog, "\n");
  put(verilog, "  assign addr = {opcode, step} ;\n\n");
  for (int p = 0; p < field_count; ++p) {
    put(verilog, "  ");
    put(verilog, field_name(p));
    put(verilog, "_rom U");
    put_char(verilog, static_cast<char>('0' + p / 10));
    put_char(verilog, static_cast<char>('0' + p % 10));
    put(verilog, " (addr, ");
    put(verilog, field_name(p));
    put(verilog, ");\n");
  }
  put(verilog, "\nendmodule\n\n");
}

// The address of each row: its instruction's opcode and its own step.
void find_row_addresses() {
  int group = -1;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    if (starts_group(r)) group = r;
    if (group < 0) continue;
    int opcode = parse_opcode(find_cell(group, COL_OPCODE));
    int step;
    read_step(cell_text(r, COL_STEP), &step);  // checked: 0 to 7, or empty for 0
    if (opcode < 0) continue;                  // refused before writing when the row sets a field
    to_binary(static_cast<std::uint32_t>(opcode) << STEP_BITS | static_cast<std::uint32_t>(step),
              ADDRESS_BITS, row_addresses[r]);
  }
}

// A case label: the address as a Verilog literal, "11'b" and its digits,
// and the colon after it.
constexpr std::size_t ADDRESS_LITERAL_WIDTH = 4 + ADDRESS_BITS;
char item_start[16];  // "    11'b", made once from ADDRESS_BITS
std::size_t item_start_length;

void put_address_literal(const char* digits) {
  put(verilog, std::string_view(item_start, item_start_length));
  put(verilog, std::string_view(digits, ADDRESS_BITS));
  put(verilog, " : ");
}

void put_value_name(std::string_view name, std::string_view value) {
  put(verilog, name);
  put(verilog, "_MC_");
  put(verilog, value);
  put(verilog, ";\n");
}

// One item per row that sets the field, in table order; the default covers
// every other address.
void put_case_items(int p) {
  const std::string_view name = field_name(p);
  bool grouped = false;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    grouped = grouped || starts_group(r);
    const char* value = find_cell(r, field_column(p));
    if (value == nullptr || !grouped) continue;
    put_address_literal(row_addresses[r]);
    put(verilog, name);
    put(verilog, " <= ");
    put_value_name(name, value);
  }
  put(verilog, "    ");
  put_padded(verilog, "default", ADDRESS_LITERAL_WIDTH);
  put(verilog, " : ");
  put(verilog, name);
  put(verilog, " <= ");
  put_value_name(name, cell_text(ROW_DEFAULTS, field_column(p)));
}

void put_field_module(int p) {
  const std::string_view name = field_name(p);
  put_rule();
  put_rule();
  put(verilog, "module ");
  put(verilog, name);
  put(verilog, "_rom (addr, ");
  put(verilog, name);
  put(verilog, ");\n\n");
  put(verilog, "input   ");
  put_range(ADDRESS_BITS);
  put(verilog, "addr;\n");
  put_declaration("output  ", p);
  put_declaration("reg     ", p);
  put(verilog, "\n");
  for (int k = 0; k < catalogue[p].value_count; ++k) {
    put(verilog, "parameter ");
    put(verilog, name);
    put(verilog, "_MC_");
    put_padded(verilog, catalogue[p].values[k], PARAMETER_NAME_WIDTH);
    put(verilog, " = 8'h");
    put_hex2(verilog, static_cast<unsigned>(k));
    put(verilog, ";\n");
  }
  put(verilog, "\nalways @ (addr)\n  case (addr)\n");
  put_case_items(p);
  put(verilog, "  endcase\n\nendmodule\n\n");
}

}  // namespace

void write_verilog(std::FILE* out) {
  verilog.file = out;
  verilog.used = 0;
  item_start_length = static_cast<std::size_t>(
      std::snprintf(item_start, sizeof item_start, "    %d'b", ADDRESS_BITS));
  find_row_addresses();
  put_top_module();
  for (int p = 0; p < field_count; ++p) put_field_module(p);
  flush_text(verilog);
}
