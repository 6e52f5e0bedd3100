#include "microcode/testbench_writer.h"

#include "common/message.h"
#include "common/text.h"
#include "microcode/vhdl_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The testbench's own names never start as a field's do (got_, name_,
// name_of_, check_), so that no field name can clash with one.
namespace {

struct bench_source {
  const microcode_table& table;
  const field_catalogue& catalogue;
  const rom_words& words;
};

int width_of(const bench_source& bench, int p) {
  return field_width(bench.catalogue.fields[p].value_count);
}

int word_bits(const bench_source& bench) {
  int bits = 0;
  for (int p = 0; p < bench.catalogue.field_count; ++p) bits += width_of(bench, p);
  return bits;
}

// The low bit of field p in the word: the first field holds the top bits.
int low_bit_of(const bench_source& bench, int p) {
  int bit = 0;
  for (int q = p + 1; q < bench.catalogue.field_count; ++q) bit += width_of(bench, q);
  return bit;
}

// The defaults row's code of field p.
int default_code(const bench_source& bench, int p) {
  return bench.catalogue.fields[p].row_codes[ROW_DEFAULTS] - 1;
}

// The codes of every field at `address` (every field's default for
// DEFAULT_WORD) as binary digits, the first field first.
constexpr int DEFAULT_WORD = -1;
void put_word(text_out& out, const bench_source& bench, int address) {
  char digits[BINARY_DIGITS_MAX + 1];
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    const int bits = width_of(bench, p);
    const int code =
        address == DEFAULT_WORD ? default_code(bench, p) : bench.words.codes[p][address];
    to_binary(static_cast<std::uint32_t>(code), bits, digits);
    put(out, std::string_view(digits, static_cast<std::size_t>(bits)));
  }
}

bool is_default_word(const bench_source& bench, int address) {
  for (int p = 0; p < bench.catalogue.field_count; ++p)
    if (bench.words.codes[p][address] != default_code(bench, p)) return false;
  return true;
}

// An address's hexadecimal digits, upper case, "%0*X".
void put_hex(text_out& out, int value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    put_char(out, "0123456789ABCDEF"[(value >> shift) & 15]);
}

void put_code(text_out& out, int bits, int code) {
  char digits[BINARY_DIGITS_MAX + 1];
  to_binary(static_cast<std::uint32_t>(code), bits, digits);
  put(out, digits);
}

void put_number_text(text_out& out, int value) { put_number(out, value, 1); }

void put_heading(text_out& out, const bench_source& bench, const char* mark) {
  put(out, mark);
  put(out, " Self-checking testbench of mc_rom, written by kelbro_verilog from ");
  put(out, shown_name(bench.table.path).text);
  put(out, ".\n");
  put(out, mark);
  put(out, " It drives all 2048 addresses {opcode, step}, compares every field with\n");
  put(out, mark);
  put(out, " the value the table gives it there, prints the first 10 mismatches and\n");
  put(out, mark);
  put(out, " their count, and fails when there is one.\n");
}

// --- Verilog

// "[n:0]" of a vector of `bits` bits, blanks for one bit, padded to the
// widest range of 32 fields' codes side by side and a blank.
constexpr std::size_t RANGE_WIDTH = 7;
void put_verilog_range(text_out& out, int bits) {
  char range[16] = "";
  if (bits > 1) std::snprintf(range, sizeof range, "[%d:0]", bits - 1);
  put_padded(out, range, RANGE_WIDTH);
}

void put_verilog_declarations(text_out& out, const bench_source& bench) {
  put(out, "module tb_mc_rom;\n  reg  [7:0]  opcode;\n  reg  [2:0]  step;\n");
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    put(out, "  wire ");
    put_verilog_range(out, width_of(bench, p));
    put(out, "got_");
    put(out, field_name(bench.table, p));
    put(out, ";\n");
  }
  if (bench.catalogue.field_count > 0) {
    put(out, "  reg  ");
    put_verilog_range(out, word_bits(bench));
    put(out, "expected [0:2047];  // every field's code, the first field on top\n");
  }
  put(out,
      "  integer address;\n  integer mismatches;\n\n  mc_rom rom (.opcode(opcode), .step(step)");
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    const char* name = field_name(bench.table, p);
    put(out, ",\n             .");
    put(out, name);
    put(out, "(got_");
    put(out, name);
    put(out, ")");
  }
  put(out, ");\n\n");
  put(out,
      "  function [7:0] hex_digit(input [3:0] digit);\n"
      "    hex_digit = digit < 4'd10 ? 8'd48 + {4'd0, digit} : 8'd55 + {4'd0, digit};\n"
      "  endfunction\n\n"
      "  task show_address;\n"
      "    $write(\"mismatch: address 0x%s (opcode $%s, step %0d) \",\n"
      "           {hex_digit({1'b0, opcode[7:5]}), hex_digit(opcode[4:1]), hex_digit({opcode[0], "
      "step})},\n"
      "           {hex_digit(opcode[7:4]), hex_digit(opcode[3:0])}, step);\n"
      "  endtask\n\n");
}

void put_verilog_field_tasks(text_out& out, const bench_source& bench, int p) {
  const char* name = field_name(bench.table, p);
  const field_values& field = bench.catalogue.fields[p];
  const int bits = width_of(bench, p);
  put(out, "  task name_");
  put(out, name);
  put(out, "(input [");
  put_number_text(out, bits - 1);
  put(out, ":0] code);\n    case (code)\n");
  for (int k = 0; k < field.value_count; ++k) {
    if (field.values[k].empty()) continue;
    put(out, "      ");
    put_number_text(out, bits);
    put(out, "'b");
    put_code(out, bits, k);
    put(out, ": $write(\"");
    put(out, field.values[k]);
    put(out, "\");\n");
  }
  put(out, "      default: $write(\"?\");\n    endcase\n  endtask\n\n");
  put(out, "  task check_");
  put(out, name);
  put(out, "(input [");
  put_number_text(out, bits - 1);
  put(out, ":0] want);\n    if (got_");
  put(out, name);
  put(out,
      " !== want) begin\n      mismatches = mismatches + 1;\n      if (mismatches <= 10) begin\n"
      "        show_address;\n        $write(\"");
  put(out, name);
  put(out, " expected \");\n        name_");
  put(out, name);
  put(out, "(want);\n        $write(\" (%b) got \", want);\n        name_");
  put(out, name);
  put(out, "(got_");
  put(out, name);
  put(out, ");\n        $display(\" (%b)\", got_");
  put(out, name);
  put(out, ");\n      end\n    end\n  endtask\n\n");
}

void put_verilog_expected(text_out& out, const bench_source& bench) {
  const int bits = word_bits(bench);
  put(out,
      "    for (address = 0; address < 2048; address = address + 1)\n      expected[address] = ");
  put_number_text(out, bits);
  put(out, "'b");
  put_word(out, bench, DEFAULT_WORD);
  put(out, ";\n");
  for (int a = 0; a < ROM_ADDRESSES; ++a) {
    if (is_default_word(bench, a)) continue;
    put(out, "    expected[11'h");
    put_hex(out, a, 3);
    put(out, "] = ");
    put_number_text(out, bits);
    put(out, "'b");
    put_word(out, bench, a);
    put(out, ";\n");
  }
}

void put_verilog_sweep(text_out& out, const bench_source& bench) {
  put(out, "  initial begin\n");
  if (bench.catalogue.field_count > 0) put_verilog_expected(out, bench);
  put(out,
      "    mismatches = 0;\n"
      "    for (address = 0; address < 2048; address = address + 1) begin\n"
      "      {opcode, step} = address[10:0];\n"
      "      #1;\n");
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    const int low = low_bit_of(bench, p);
    put(out, "      check_");
    put(out, field_name(bench.table, p));
    put(out, "(expected[address][");
    put_number_text(out, low + width_of(bench, p) - 1);
    put(out, ":");
    put_number_text(out, low);
    put(out, "]);\n");
  }
  put(out,
      "    end\n"
      "    if (mismatches == 1)\n"
      "      $display(\"mc_rom: 2048 addresses checked, 1 mismatch\");\n"
      "    else\n"
      "      $display(\"mc_rom: 2048 addresses checked, %0d mismatches\", mismatches);\n"
      "    if (mismatches != 0) $fatal(1, \"mc_rom differs from its table\");\n"
      "    $finish;\n"
      "  end\n"
      "endmodule\n");
}

void write_verilog_testbench(const bench_source& bench, text_out& out) {
  put_heading(out, bench, "//");
  put_verilog_declarations(out, bench);
  for (int p = 0; p < bench.catalogue.field_count; ++p) put_verilog_field_tasks(out, bench, p);
  put_verilog_sweep(out, bench);
}

// --- VHDL

constexpr const char* VHDL_HELPERS =
    "  function vec(bit_value : std_logic) return std_logic_vector is\n"
    "    variable v : std_logic_vector(0 downto 0);\n"
    "  begin\n"
    "    v(0) := bit_value;\n"
    "    return v;\n"
    "  end function vec;\n\n"
    "  function bits(v : std_logic_vector) return string is\n"
    "    constant LETTERS : string(1 to 9) := \"UX01ZWLH-\";\n"
    "    variable s : string(1 to v'length);\n"
    "    variable k : positive := 1;\n"
    "  begin\n"
    "    for i in v'range loop\n"
    "      s(k) := LETTERS(std_logic'pos(v(i)) + 1);\n"
    "      k := k + 1;\n"
    "    end loop;\n"
    "    return s;\n"
    "  end function bits;\n\n"
    "  function hex(n : natural; digits : positive) return string is\n"
    "    constant DIGIT_LETTERS : string(1 to 16) := \"0123456789ABCDEF\";\n"
    "    variable s : string(1 to digits);\n"
    "    variable rest : natural := n;\n"
    "  begin\n"
    "    for i in digits downto 1 loop\n"
    "      s(i) := DIGIT_LETTERS(rest mod 16 + 1);\n"
    "      rest := rest / 16;\n"
    "    end loop;\n"
    "    return s;\n"
    "  end function hex;\n\n";

void put_vhdl_expected(text_out& out, const bench_source& bench) {
  const int bits = word_bits(bench);
  put(out, "  subtype word is std_logic_vector(");
  put_number_text(out, bits - 1);
  put(out, " downto 0);  -- every field's code, the first field on top\n");
  put(out, "  type words is array (0 to 2047) of word;\n\n");
  put(out, "  function expected_words return words is\n    variable w : words := (others => \"");
  put_word(out, bench, DEFAULT_WORD);
  put(out, "\");\n  begin\n");
  for (int a = 0; a < ROM_ADDRESSES; ++a) {
    if (is_default_word(bench, a)) continue;
    put(out, "    w(16#");
    put_hex(out, a, 3);
    put(out, "#) := \"");
    put_word(out, bench, a);
    put(out, "\";\n");
  }
  put(out, "    return w;\n  end function expected_words;\n\n");
  put(out, "  constant EXPECTED : words := expected_words;\n\n");
}

void put_vhdl_name_function(text_out& out, const bench_source& bench, int p) {
  const char* name = field_name(bench.table, p);
  const field_values& field = bench.catalogue.fields[p];
  put(out, "  function name_of_");
  put(out, name);
  put(out, "(code : std_logic_vector) return string is\n  begin\n");
  for (int k = 0; k < field.value_count; ++k) {
    if (field.values[k].empty()) continue;
    put(out, "    if code = \"");
    put_code(out, width_of(bench, p), k);
    put(out, "\" then return \"");
    put(out, field.values[k]);
    put(out, "\"; end if;\n");
  }
  put(out, "    return \"?\";\n  end function name_of_");
  put(out, name);
  put(out, ";\n\n");
}

void put_vhdl_declarations(text_out& out, const bench_source& bench) {
  put(out,
      "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
      "use std.textio.all;\n\nentity tb_mc_rom is\nend entity tb_mc_rom;\n\n"
      "architecture check of tb_mc_rom is\n"
      "  signal opcode : std_logic_vector(7 downto 0);\n"
      "  signal step   : std_logic_vector(2 downto 0);\n");
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    put(out, "  signal got_");
    put(out, field_name(bench.table, p));
    put(out, " : ");
    put_vhdl_type(out, width_of(bench, p));
    put(out, ";\n");
  }
  put(out, "\n");
  if (bench.catalogue.field_count > 0) put_vhdl_expected(out, bench);
  put(out, VHDL_HELPERS);
  for (int p = 0; p < bench.catalogue.field_count; ++p) put_vhdl_name_function(out, bench, p);
}

// "EXPECTED(address)(H downto L)", the field's slice of the expected word.
void put_vhdl_want(text_out& out, const bench_source& bench, int p) {
  const int low = low_bit_of(bench, p);
  put(out, "EXPECTED(address)(");
  put_number_text(out, low + width_of(bench, p) - 1);
  put(out, " downto ");
  put_number_text(out, low);
  put(out, ")");
}

// "got_NAME", or "vec(got_NAME)" for a one-bit field.
void put_vhdl_got(text_out& out, const bench_source& bench, int p) {
  const bool one_bit = width_of(bench, p) < 2;
  put(out, one_bit ? "vec(got_" : "got_");
  put(out, field_name(bench.table, p));
  if (one_bit) put(out, ")");
}

void put_vhdl_check(text_out& out, const bench_source& bench, int p) {
  const char* name = field_name(bench.table, p);
  put(out, "      check(address, \"");
  put(out, name);
  put(out, "\", name_of_");
  put(out, name);
  put(out, "(");
  put_vhdl_want(out, bench, p);
  put(out, "), name_of_");
  put(out, name);
  put(out, "(");
  put_vhdl_got(out, bench, p);
  put(out, "),\n            ");
  put_vhdl_want(out, bench, p);
  put(out, ", ");
  put_vhdl_got(out, bench, p);
  put(out, ");\n");
}

void put_vhdl_sweep(text_out& out, const bench_source& bench) {
  put(out, "begin\n  rom : entity work.mc_rom port map (opcode => opcode, step => step");
  for (int p = 0; p < bench.catalogue.field_count; ++p) {
    const char* name = field_name(bench.table, p);
    put(out, ",\n                                    ");
    put(out, name);
    put(out, " => got_");
    put(out, name);
  }
  put(out,
      ");\n\n"
      "  sweep : process\n"
      "    variable mismatches : natural := 0;\n"
      "    variable text_line : line;\n\n"
      "    procedure check(address : natural; field, want_name, got_name : string;\n"
      "                    want, got : std_logic_vector) is\n"
      "    begin\n"
      "      if got /= want then\n"
      "        mismatches := mismatches + 1;\n"
      "        if mismatches <= 10 then\n"
      "          write(text_line, \"mismatch: address 0x\" & hex(address, 3) & \" (opcode $\" &\n"
      "                hex(address / 8, 2) & \", step \" & integer'image(address mod 8) & \") \" "
      "&\n"
      "                field & \" expected \" & want_name & \" (\" & bits(want) & \") got \" &\n"
      "                got_name & \" (\" & bits(got) & \")\");\n"
      "          writeline(output, text_line);\n"
      "        end if;\n"
      "      end if;\n"
      "    end procedure check;\n"
      "  begin\n"
      "    for address in 0 to 2047 loop\n"
      "      opcode <= std_logic_vector(to_unsigned(address / 8, 8));\n"
      "      step <= std_logic_vector(to_unsigned(address mod 8, 3));\n"
      "      wait for 1 ns;\n");
  for (int p = 0; p < bench.catalogue.field_count; ++p) put_vhdl_check(out, bench, p);
  put(out,
      "    end loop;\n"
      "    if mismatches = 1 then\n"
      "      write(text_line, string'(\"mc_rom: 2048 addresses checked, 1 mismatch\"));\n"
      "    else\n"
      "      write(text_line, \"mc_rom: 2048 addresses checked, \" & integer'image(mismatches) &\n"
      "                       \" mismatches\");\n"
      "    end if;\n"
      "    writeline(output, text_line);\n"
      "    assert mismatches = 0 report \"mc_rom differs from its table\" severity failure;\n"
      "    wait;\n"
      "  end process sweep;\n"
      "end architecture check;\n");
}

void write_vhdl_testbench(const bench_source& bench, text_out& out) {
  put_heading(out, bench, "--");
  put_vhdl_declarations(out, bench);
  put_vhdl_sweep(out, bench);
}

}  // namespace

void write_testbench(const microcode_table& table, const field_catalogue& catalogue,
                     const rom_words& words, hdl_language language, text_out& out) {
  const bench_source bench = {table, catalogue, words};
  if (language == hdl_language::vhdl)
    write_vhdl_testbench(bench, out);
  else
    write_verilog_testbench(bench, out);
  flush_text(out);
}
