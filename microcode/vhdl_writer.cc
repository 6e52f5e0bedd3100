#include "microcode/vhdl_writer.h"

#include "common/text.h"
#include "microcode/framing.h"
#include "microcode/rom_words.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t CONSTANT_NAME_WIDTH = 20;         // values are padded to it after NAME_MC_
constexpr std::size_t CHOICE_WIDTH = ADDRESS_BITS + 2;  // the digits in quotes

struct rom_source {
  const microcode_table& table;
  const field_catalogue& catalogue;
  const char* package;  // null without a codes package
};

void put_context(text_out& out, const rom_source& rom) {
  put(out, VHDL_RULE_LINE);
  put(out, VHDL_RULE_LINE);
  put(out, "library ieee;\nuse ieee.std_logic_1164.all;\n");
  if (rom.package != nullptr) {
    put(out, "use work.");
    put(out, rom.package);
    put(out, ".all;\n");
  }
  put(out, "\n");
}

// "    NAME : in  TYPE" padded to `width`, and what ends it: ";\n" or ");\n".
void put_port(text_out& out, std::string_view name, std::size_t width, std::string_view mode,
              int bits, bool last) {
  put(out, "    ");
  put_padded(out, name, width);
  put(out, mode);
  put_vhdl_type(out, bits);
  put(out, last ? ");\n" : ";\n");
}

// The constant of value code k of field p: "NAME_MC_VALUE : TYPE := "0101";".
void put_constant(text_out& out, std::string_view name, const field_values& field, int k) {
  const int bits = field_width(field.value_count);
  char digits[BINARY_DIGITS_MAX + 1];
  to_binary(static_cast<std::uint32_t>(k), bits, digits);
  put(out, "  constant ");
  put(out, name);
  put(out, "_MC_");
  put_padded(out, field.values[k], CONSTANT_NAME_WIDTH);
  put(out, " : ");
  put_vhdl_type(out, bits);
  put(out, bits < 2 ? " := '" : " := \"");
  put(out, digits);
  put(out, bits < 2 ? "';\n" : "\";\n");
}

// "      when CHOICE => NAME <= NAME_MC_VALUE;"
void put_when(text_out& out, std::string_view choice, std::string_view name,
              std::string_view value) {
  put(out, "      when ");
  put_padded(out, choice, CHOICE_WIDTH);
  put(out, " => ");
  put_assignment(out, name, value);
}

// One choice per row that sets the field, in table order; VHDL takes no
// choice twice, so a later row at an address already given (which the
// Verilog case never reaches) is left out.
void put_choices(text_out& out, const rom_source& rom, int p) {
  const field_values& field = rom.catalogue.fields[p];
  const std::string_view name = field_name(rom.table, p);
  bool given[ROM_ADDRESSES] = {};
  char choice[CHOICE_WIDTH + 1] = "\"";
  for (int r = ROW_FIRST_MICROCODE; r < rom.table.row_count; ++r) {
    const std::string_view value = row_value(field, r);
    const int address = rom.catalogue.plan.rows[r].address;
    if (value.empty() || address == NO_ADDRESS || given[address]) continue;
    given[address] = true;
    to_binary(static_cast<std::uint32_t>(address), ADDRESS_BITS, choice + 1);
    choice[CHOICE_WIDTH - 1] = '"';
    put_when(out, std::string_view(choice, CHOICE_WIDTH), name, value);
  }
  put_when(out, "others", name, row_value(field, ROW_DEFAULTS));
}

void put_field_entity(text_out& out, const rom_source& rom, int p) {
  const std::string_view name = field_name(rom.table, p);
  const field_values& field = rom.catalogue.fields[p];
  const int bits = field_width(field.value_count);
  const std::size_t width = std::max(name.size(), std::strlen("addr")) + 1;
  put_context(out, rom);
  put(out, "entity ");
  put(out, name);
  put(out, "_rom is\n  port (\n");
  put_port(out, "addr", width, ": in  ", ADDRESS_BITS, false);
  put_port(out, name, width, ": out ", bits, true);
  put(out, "end entity ");
  put(out, name);
  put(out, "_rom;\n\narchitecture table of ");
  put(out, name);
  put(out, "_rom is\n");
  for (int k = 0; rom.package == nullptr && k < field.value_count; ++k)
    if (field.in_table[k]) put_constant(out, name, field, k);
  put(out, "begin\n  process (addr)\n  begin\n    case addr is\n");
  put_choices(out, rom, p);
  put(out, "    end case;\n  end process;\nend architecture table;\n\n");
}

void put_top_entity(text_out& out, const rom_source& rom) {
  const int fields = rom.catalogue.field_count;
  std::size_t width = std::strlen("opcode");
  for (int p = 0; p < fields; ++p) width = std::max(width, std::strlen(field_name(rom.table, p)));
  ++width;
  put_context(out, rom);
  put(out, "entity mc_rom is\n  port (\n");
  put_port(out, "opcode", width, ": in  ", OPCODE_BITS, false);
  put_port(out, "step", width, ": in  ", STEP_BITS, fields == 0);
  for (int p = 0; p < fields; ++p)
    put_port(out, field_name(rom.table, p), width, ": out ",
             field_width(rom.catalogue.fields[p].value_count), p == fields - 1);
  put(out, "end entity mc_rom;\n\narchitecture structure of mc_rom is\n");
  put(out, "  signal addr : ");
  put_vhdl_type(out, ADDRESS_BITS);
  put(out, ";\nbegin\n  addr <= opcode & step;\n\n");
  for (int p = 0; p < fields; ++p) {
    const std::string_view name = field_name(rom.table, p);
    put(out, "  U");
    put_char(out, static_cast<char>('0' + p / 10));
    put_char(out, static_cast<char>('0' + p % 10));
    put(out, " : entity work.");
    put(out, name);
    put(out, "_rom port map (addr => addr, ");
    put(out, name);
    put(out, " => ");
    put(out, name);
    put(out, ");\n");
  }
  put(out, "end architecture structure;\n\n");
}

}  // namespace

void put_vhdl_type(text_out& out, int bits) {
  if (bits < 2) {
    put(out, "std_logic");
    return;
  }
  put(out, "std_logic_vector(");
  put_number(out, bits - 1, 1);
  put(out, " downto 0)");
}

void write_vhdl(const microcode_table& table, const field_catalogue& catalogue, const char* package,
                text_out& out) {
  const rom_source rom = {table, catalogue, package};
  for (int p = 0; p < catalogue.field_count; ++p) put_field_entity(out, rom, p);
  put_top_entity(out, rom);
  flush_text(out);
}
