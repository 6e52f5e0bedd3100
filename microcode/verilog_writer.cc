#include "microcode/verilog_writer.h"

#include "common/text.h"
#include "common/text_out.h"
#include "microcode/catalogue.h"
#include "microcode/framing.h"
#include "microcode/table.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int OPCODE_BITS = 8;
constexpr int ADDRESS_BITS = OPCODE_BITS + STEP_BITS;
constexpr std::size_t RANGE_SIZE = 8;             // "[ 7:0]  ", or as many blanks for a scalar
constexpr std::size_t PARAMETER_NAME_WIDTH = 20;  // values are padded to it after NAME_MC_

text_out verilog;

// The case label of every microcode row that belongs to an instruction:
// "    11'b", its address digits and " : ", made once for all fields.
constexpr std::size_t ADDRESS_LITERAL_WIDTH = 4 + ADDRESS_BITS;  // "11'b" and the digits
constexpr std::size_t LABEL_DIGITS_AT = sizeof "    11'b" - 1;
constexpr std::size_t LABEL_LENGTH = LABEL_DIGITS_AT + ADDRESS_BITS + 3;
char row_labels[MAXROWS][LABEL_LENGTH];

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

// Rows before the first instruction get no item.
int first_grouped_row;

// The label of each row: the address of its instruction's opcode and its
// own step.
void make_row_labels() {
  char start[LABEL_DIGITS_AT + 1];  // "    11'b"
  std::snprintf(start, sizeof start, "    %d'b", ADDRESS_BITS);
  int group = -1;
  first_grouped_row = table.row_count;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    if (starts_group(r)) group = r;
    if (group < 0) continue;
    if (first_grouped_row == table.row_count) first_grouped_row = r;
    int opcode = parse_opcode(find_cell(group, COL_OPCODE));
    int step;
    read_step(cell_text(r, COL_STEP), &step);  // checked: 0 to 7, or empty for 0
    if (opcode < 0) continue;                  // refused before writing when the row sets a field
    char* label = row_labels[r];
    std::memcpy(label, start, LABEL_DIGITS_AT);
    to_binary(static_cast<std::uint32_t>(opcode) << STEP_BITS | static_cast<std::uint32_t>(step),
              ADDRESS_BITS, label + LABEL_DIGITS_AT);
    std::memcpy(label + LABEL_DIGITS_AT + ADDRESS_BITS, " : ", 3);
  }
}

// The end of an item, the same on each: "NAME <= NAME_MC_", then the value.
constexpr std::size_t ASSIGNMENT_SIZE = 2 * LINE_SIZE + sizeof " <= _MC_";
char assignment[ASSIGNMENT_SIZE];
std::size_t assignment_length;

void make_assignment(std::string_view name) {
  char* at = assignment;
  for (std::string_view piece : {name, std::string_view(" <= "), name, std::string_view("_MC_")}) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  assignment_length = static_cast<std::size_t>(at - assignment);
}

void put_assignment(std::string_view value) {
  put(verilog, std::string_view(assignment, assignment_length));
  put(verilog, value);
  put(verilog, ";\n");
}

// One item per row that sets the field, in table order; the default covers
// every other address.
void put_case_items(int p) {
  make_assignment(field_name(p));
  for (int r = first_grouped_row; r < table.row_count; ++r) {
    const std::string_view value = row_value(p, r);
    if (value.empty()) continue;
    put(verilog, std::string_view(row_labels[r], LABEL_LENGTH));
    put_assignment(value);
  }
  put(verilog, "    ");
  put_padded(verilog, "default", ADDRESS_LITERAL_WIDTH);
  put(verilog, " : ");
  put_assignment(row_value(p, ROW_DEFAULTS));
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
    put_padded(verilog, field_value(p, k), PARAMETER_NAME_WIDTH);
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
  make_row_labels();
  put_top_module();
  for (int p = 0; p < field_count; ++p) put_field_module(p);
  flush_text(verilog);
}
