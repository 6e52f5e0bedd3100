#include "microcode/verilog_writer.h"

#include "common/text.h"
#include "microcode/framing.h"
#include "microcode/rom_words.h"

#include <cstdint>

namespace {

constexpr std::size_t RANGE_SIZE = 8;             // "[ 7:0]  ", or as many blanks for a scalar
constexpr std::size_t PARAMETER_NAME_WIDTH = 20;  // values are padded to it after NAME_MC_
constexpr std::size_t ADDRESS_LITERAL_WIDTH = 4 + ADDRESS_BITS;  // "11'b" and the digits

// What the writer works from: the table and its catalogue, whose plan
// holds the ROM address of each row.
struct rom_source {
  const microcode_table& table;
  const field_catalogue& catalogue;
};

// "[ n:0]  " for a vector of `bits` bits, blanks of the same width for one bit.
void put_range(text_out& out, int bits) {
  if (bits < 2) {
    put(out, std::string_view("        ", RANGE_SIZE));
    return;
  }
  put(out, "[");
  put_number(out, bits - 1, 2);
  put(out, ":0]  ");
}

// A declaration line: `keyword` (padded as the module writes it), the range
// of `bits` and the name.
void put_signal(text_out& out, std::string_view keyword, int bits, std::string_view name) {
  put(out, keyword);
  put_range(out, bits);
  put(out, name);
  put(out, ";\n");
}

// The declaration line of field p.
void put_declaration(text_out& out, const rom_source& rom, std::string_view keyword, int p) {
  put_signal(out, keyword, field_width(rom.catalogue.fields[p].value_count),
             field_name(rom.table, p));
}

void put_top_module(text_out& out, const rom_source& rom) {
  const int fields = rom.catalogue.field_count;
  put(out, RULE_LINE);
  put(out, RULE_LINE);
  put(out, "// The top level rom\n");
  put(out, "module mc_rom (opcode, step");
  for (int p = 0; p < fields; ++p) {
    put(out, ", ");
    put(out, field_name(rom.table, p));
  }
  put(out, ");\n\n");
  put_signal(out, "    input   ", OPCODE_BITS, "opcode");
  put_signal(out, "    input   ", STEP_BITS, "step");
  for (int p = 0; p < fields; ++p) {
    put_declaration(out, rom, "    output  ", p);
    put_declaration(out, rom, "    wire    ", p);
  }
  put_signal(out, "    wire    ", ADDRESS_BITS, "addr");
  put(out, "\n");
  put(out, "  assign addr = {opcode, step} ;\n\n");
  for (int p = 0; p < fields; ++p) {
    put(out, "  ");
    put(out, field_name(rom.table, p));
    put(out, "_rom U");
    put_char(out, static_cast<char>('0' + p / 10));
    put_char(out, static_cast<char>('0' + p % 10));
    put(out, " (addr, ");
    put(out, field_name(rom.table, p));
    put(out, ");\n");
  }
  put(out, "\nendmodule\n\n");
}

// One item per row that sets the field, in table order; the default covers
// every other address.
void put_case_items(text_out& out, const rom_source& rom, int p) {
  const field_values& field = rom.catalogue.fields[p];
  const std::string_view name = field_name(rom.table, p);
  char digits[BINARY_DIGITS_MAX + 1];
  for (int r = ROW_FIRST_MICROCODE; r < rom.table.row_count; ++r) {
    const std::string_view value = row_value(field, r);
    const int address = rom.catalogue.plan.rows[r].address;
    if (value.empty() || address == NO_ADDRESS) continue;
    to_binary(static_cast<std::uint32_t>(address), ADDRESS_BITS, digits);
    put(out, "    11'b");
    put(out, std::string_view(digits, ADDRESS_BITS));
    put(out, " : ");
    put_assignment(out, name, value);
  }
  put(out, "    ");
  put_padded(out, "default", ADDRESS_LITERAL_WIDTH);
  put(out, " : ");
  put_assignment(out, name, row_value(field, ROW_DEFAULTS));
}

void put_field_module(text_out& out, const rom_source& rom, int p) {
  const std::string_view name = field_name(rom.table, p);
  const field_values& field = rom.catalogue.fields[p];
  put(out, RULE_LINE);
  put(out, RULE_LINE);
  put(out, "module ");
  put(out, name);
  put(out, "_rom (addr, ");
  put(out, name);
  put(out, ");\n\n");
  put(out, "input   ");
  put_range(out, ADDRESS_BITS);
  put(out, "addr;\n");
  put_declaration(out, rom, "output  ", p);
  put_declaration(out, rom, "reg     ", p);
  put(out, "\n");
  for (int k = 0; k < field.value_count; ++k) {
    if (!field.in_table[k]) continue;  // a pinned code that the table no longer uses
    put(out, "parameter ");
    put(out, name);
    put(out, "_MC_");
    put_padded(out, field.values[k], PARAMETER_NAME_WIDTH);
    put(out, " = 8'h");
    put_hex2(out, static_cast<unsigned>(k));
    put(out, ";\n");
  }
  put(out, "\nalways @ (addr)\n  case (addr)\n");
  put_case_items(out, rom, p);
  put(out, "  endcase\n\nendmodule\n\n");
}

}  // namespace

void write_verilog(const microcode_table& table, const field_catalogue& catalogue, text_out& out) {
  const rom_source rom = {table, catalogue};
  put_top_module(out, rom);
  for (int p = 0; p < catalogue.field_count; ++p) put_field_module(out, rom, p);
  flush_text(out);
}
