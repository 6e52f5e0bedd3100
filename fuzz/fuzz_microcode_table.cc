// Fuzzes the microcode generator from the table file to the Verilog text:
// reading, cataloguing, the ROM modules and the summary. The table read
// must match a plain model of the line and cell rules cell for cell
// (quotes, doubled quotes, commas, case and trailing blanks), every cell
// must lie inside its own row, and the written case items must be the ones
// the table asks for, each with exactly 11 address digits; the VHDL ROM
// gives no address twice in one field, and its choices are the Verilog's
// first items of each address.
#include "fuzz/fuzz_support.h"
#include "fuzz/reference_cells.h"
#include "microcode/catalogue.h"
#include "microcode/checks.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"
#include "microcode/verilog_writer.h"
#include "microcode/vhdl_writer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>

FUZZ_HARNESS_BEGIN
namespace {

microcode_table table;
field_catalogue catalogue;
text_out verilog_out;

// A cell of the model as the reader stores it: columns up to 13 whenever
// the line had them, later ones only when they are not empty.
struct model_cell {
  bool present;
  std::string_view text;

  bool has_value() const { return present; }
  explicit operator bool() const { return present; }
  std::string value() const { return std::string(text); }
  std::string operator*() const { return std::string(text); }
  const std::string_view* operator->() const { return &text; }
  std::string value_or(const std::string&) const { return std::string(text); }
};

// A row of the model: the cells of its line, moved in, not copied.
struct model_row {
  model_split cells;

  model_cell operator[](std::size_t i) const {
    if (i >= cells.size() || i >= MAXCOLUMNS) return {false, {}};
    std::string_view text = cells.cell(i);
    return {i < COL_FIRST_FIELD || !text.empty(), text};
  }
};

struct table_model {
  std::vector<model_row> rows;
  bool refused = false;  // a line the reader refuses, or more than MAXROWS rows
};

bool model_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A long line without the empty cells at its end (blanks only, or "").
std::string_view model_without_empty_tail(std::string_view line) {
  for (;;) {
    while (!line.empty() && model_blank(line.back())) line.remove_suffix(1);
    std::string_view rest = line;
    if (rest.ends_with("\"\"")) {
      rest.remove_suffix(2);
      while (!rest.empty() && model_blank(rest.back())) rest.remove_suffix(1);
      if (rest.empty() || rest.back() == ',') line = rest;
    }
    if (!line.ends_with(',')) return line;
    line.remove_suffix(1);
  }
}

// Whether the first line is UTF-16: a byte-order mark of UTF-16, or two
// bytes or more with a zero in every odd- or in every even-numbered place.
bool model_utf16(std::string_view line) {
  if (line.size() < 2) return false;
  if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) return true;
  bool odd = true, even = true;
  for (std::size_t i = 0; i < line.size(); ++i) (i % 2 == 0 ? odd : even) &= line[i] == '\0';
  return odd || even;
}

// The next physical line of `data`, which is moved past it and its line
// end: a line feed, carriage returns right before one, or any other
// carriage return on its own. `line_end` is 1 when it has one.
std::string_view model_next_line(std::string_view& data, std::size_t& line_end) {
  std::size_t n = data.find_first_of("\r\n");
  line_end = n == std::string_view::npos ? 0 : 1;
  if (n == std::string_view::npos) n = data.size();
  std::string_view line = data.substr(0, n);
  std::size_t end = n;
  if (n < data.size() && data[n] == '\r') {
    std::size_t run = data.find_first_not_of('\r', n);
    end = run != std::string_view::npos && data[run] == '\n' ? run + 1 : n + 1;
  } else if (n < data.size()) {
    end = n + 1;
  }
  data.remove_prefix(end);
  return line;
}

// Physical lines, each a row, unless the file is a workbook (xlsx, ods,
// xls): a line over LINE_SIZE - 1 characters (a line
// end counts as one) is read without its empty trailing cells or refused,
// and so is a line that goes on after PHYSICAL_LINE_SIZE bytes, a first
// line of UTF-16, a line with a zero byte or a quoted cell that does not
// end on it.
table_model model_table(std::string_view data) {
  table_model model;
  if (data.starts_with(std::string_view("PK\x03\x04", 4)) ||
      data.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    model.refused = true;  // a spreadsheet workbook
    return model;
  }
  std::size_t lines = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n')) + 1;
  model.rows.reserve(lines < MAXROWS ? lines : MAXROWS);
  while (!data.empty()) {
    std::size_t line_end;
    std::string_view content = model_next_line(data, line_end);
    bool too_long = content.size() + line_end > PHYSICAL_LINE_SIZE;
    std::string_view kept = content.substr(0, PHYSICAL_LINE_SIZE);
    if (model.rows.empty() && model_utf16(kept)) too_long = true;  // refused as well
    if (content.size() + line_end > LINE_SIZE - 1) content = model_without_empty_tail(content);
    if (too_long || content.size() + line_end > LINE_SIZE - 1 ||
        content.find('\0') != std::string_view::npos) {
      model.refused = true;
      break;
    }
    while (!content.empty() && model_is_white(content.back())) content.remove_suffix(1);
    model_split split = model_cells(content);
    if (split.open_quote && split.size() <= MAXCOLUMNS) {  // later cells are never read
      model.refused = true;
      break;
    }
    if (split.cell(0) == "END") break;
    if (model.rows.size() == MAXROWS) {
      model.refused = true;
      break;
    }
    model_row row;
    row.cells = std::move(split);
    model.rows.push_back(std::move(row));
  }
  return model;
}

void check_table_read(const table_model& model) {
  FUZZ_CHECK(table.row_count == static_cast<int>(model.rows.size()));
  for (int r = 0; r < table.row_count; ++r) {
    const table_row& row = table.rows[r];
    FUZZ_CHECK(find_cell(table, r, 0) != nullptr);
    for (int i = 0; i < MAXCOLUMNS; ++i) {
      const char* cell = find_cell(table, r, i);
      FUZZ_CHECK((cell != nullptr) == model.rows[r][i].has_value());
      if (cell == nullptr) continue;
      FUZZ_CHECK(cell >= row.line && cell < row.line + LINE_SIZE);
      FUZZ_CHECK(std::memchr(cell, '\0', row.line + LINE_SIZE - cell) != nullptr);
      FUZZ_CHECK(std::string_view(cell) == model.rows[r][i].text);
    }
  }
}

// Each field's distinct values in order of first appearance, from the
// defaults row on.
void check_catalogue(const table_model& model) {
  int fields = 0;
  while (!model.rows.empty() && fields < MAXFIELDS &&
         model.rows[0][COL_FIRST_FIELD + fields].has_value())
    ++fields;
  FUZZ_CHECK(catalogue.field_count == fields);
  for (int p = 0; p < fields; ++p) {
    std::vector<std::string> values;
    for (std::size_t r = ROW_DEFAULTS; r < model.rows.size(); ++r) {
      const auto& cell = model.rows[r][COL_FIRST_FIELD + p];
      if (cell && std::find(values.begin(), values.end(), *cell) == values.end())
        values.push_back(*cell);
    }
    const field_values& field = catalogue.fields[p];
    FUZZ_CHECK(field.value_count == static_cast<int>(values.size()));
    FUZZ_CHECK(field.value_count < MAXCELLS);
    for (std::size_t k = 0; k < values.size(); ++k) FUZZ_CHECK(field.values[k] == values[k]);
  }
}

int model_hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::string binary11(unsigned value) {
  std::string digits;
  for (int bit = 10; bit >= 0; --bit) digits += (value >> bit) & 1 ? '1' : '0';
  return digits;
}

// The case items and the default that field p's module must hold.
std::string expected_items(const table_model& model, int p) {
  const std::string name = *model.rows[0][COL_FIRST_FIELD + p];
  std::string items;
  std::size_t group = 0;
  for (std::size_t r = ROW_FIRST_MICROCODE; r < model.rows.size(); ++r) {
    if (!model.rows[r][0]->empty()) group = r;
    const auto& value = model.rows[r][COL_FIRST_FIELD + p];
    if (!value) continue;
    FUZZ_CHECK(group != 0);  // values before the first instruction are refused
    const std::string& opcode_cell = *model.rows[group][COL_OPCODE];
    std::size_t at = opcode_cell.find_first_of("0123456789ABCDEFabcdef");
    unsigned opcode = model_hex(opcode_cell[at]) * 16 + model_hex(opcode_cell[at + 1]);
    const auto& step_cell = model.rows[r][COL_STEP];
    unsigned step = static_cast<unsigned>(std::atoi(std::string(step_cell.text).c_str()));
    FUZZ_CHECK(step <= 7);
    items += "    11'b" + binary11(opcode * 8 + step) + " : " + name + " <= " + name + "_MC_" +
             *value + ";\n";
  }
  items += "    default         : " + name + " <= " + name + "_MC_" +
           *model.rows[ROW_DEFAULTS][COL_FIRST_FIELD + p] + ";\n";
  return items;
}

void check_verilog(const table_model& model, const std::string& text) {
  std::size_t at = 0;
  for (int p = 0; p < catalogue.field_count; ++p) {
    const std::string name = field_name(table, p);
    std::size_t module = text.find("module " + name + "_rom (addr, ", at);
    FUZZ_CHECK(module != std::string::npos);
    std::size_t items = text.find("  case (addr)\n", module);
    FUZZ_CHECK(items != std::string::npos);
    items += std::strlen("  case (addr)\n");
    std::size_t end = text.find("  endcase\n", items);
    FUZZ_CHECK(end != std::string::npos);
    FUZZ_CHECK(text.compare(items, end - items, expected_items(model, p)) == 0);
    at = end;
  }
  // Every case item anywhere has 11 address digits.
  for (std::string_view line : split_lines(text)) {
    if (!line.starts_with("    11'b")) continue;
    FUZZ_CHECK(line.size() > 19 && line.substr(19, 3) == " : ");
    FUZZ_CHECK(line.substr(8, 11).find_first_not_of("01") == std::string_view::npos);
  }
}

// The address digits of each item of every field's case, in order: the
// Verilog's (`prefix` "    11'b") or the VHDL's ("      when \""), a field
// ending at its default line.
std::vector<std::vector<std::string>> case_addresses(const std::string& text,
                                                     std::string_view prefix,
                                                     std::string_view end) {
  std::vector<std::vector<std::string>> fields(1);
  for (std::string_view line : split_lines(text)) {
    if (line.starts_with(prefix)) fields.back().emplace_back(line.substr(prefix.size(), 11));
    if (line.starts_with(end)) fields.emplace_back();
  }
  fields.pop_back();
  return fields;
}

void check_vhdl(const std::string& verilog, const std::string& vhdl) {
  const auto from_verilog = case_addresses(verilog, "    11'b", "    default ");
  const auto from_vhdl = case_addresses(vhdl, "      when \"", "      when others ");
  FUZZ_CHECK(from_vhdl.size() == static_cast<std::size_t>(catalogue.field_count));
  FUZZ_CHECK(from_vhdl.size() == from_verilog.size());
  for (std::size_t p = 0; p < from_vhdl.size(); ++p) {
    std::vector<std::string> first;
    std::set<std::string> seen;
    for (const std::string& address : from_verilog[p])
      if (seen.insert(address).second) first.push_back(address);
    FUZZ_CHECK(from_vhdl[p] == first);
  }
}

// One summary line per instruction group, with the group's rows as its
// clock count and its last flags cell.
void check_summary(const table_model& model, const std::string& text) {
  FUZZ_CHECK(text.ends_with("\n\n\n"));
  std::string expected = "//--,Neumonic,Addr Mode,Opcode,Original Clks,Torvane-6502 Clks,Flags\n";
  auto cell = [&](std::size_t r, int column) {
    return model.rows[r][column].value_or(std::string());
  };
  auto separator = [&](std::size_t r) {
    for (int column : {0, 1, 2, 3, COL_STEP, COL_FLAGS})
      if (!cell(r, column).empty()) return false;
    for (int p = 0; p < catalogue.field_count; ++p)
      if (model.rows[r][COL_FIRST_FIELD + p]) return false;
    return true;
  };
  auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  std::size_t r = ROW_FIRST_MICROCODE;
  while (r < model.rows.size() && model.rows[r][0]->empty()) ++r;
  while (r < model.rows.size()) {
    std::size_t end = r + 1;
    std::string flags = cell(r, COL_FLAGS);
    int clocks = 1;
    for (; end < model.rows.size() && model.rows[end][0]->empty(); ++end) {
      if (model.rows[end][COL_FLAGS]) flags = cell(end, COL_FLAGS);
      if (!separator(end)) ++clocks;
    }
    expected += "//--," + cell(r, 0) + "," + quoted(cell(r, 1)) + "," + cell(r, 2) + "," +
                cell(r, 3) + "," + std::to_string(clocks) + "," + flags + "\n";
    r = end;
  }
  expected += "//--\n//--\n";
  std::size_t heading = text.find("//--,Neumonic,");
  FUZZ_CHECK(heading != std::string::npos);
  FUZZ_CHECK(text.compare(heading, expected.size(), expected) == 0);
}

}  // namespace
FUZZ_HARNESS_END

scratch_file* table_file;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture_stdout();
  table_file = new scratch_file;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  const table_model model = model_table(input);
  table_file->write(data, size);

  begin_stdout();
  int result = load_table(table_file->path, table, catalogue);
  std::string printed = end_stdout();
  FUZZ_CHECK(result == 0 ? printed.empty() : result == 1 && is_one_error_line(printed));
  if (model.refused) {
    FUZZ_CHECK(result == 1);
    return 0;
  }
  check_table_read(model);  // the rows read, whatever the checks after the reading said
  if (result != 0) return 0;
  check_catalogue(model);

  memory_output verilog;
  verilog_out.file = verilog.file;
  write_verilog(table, catalogue, verilog_out);
  check_verilog(model, verilog.text());
  memory_output vhdl;
  verilog_out.file = vhdl.file;
  write_vhdl(table, catalogue, nullptr, verilog_out);
  check_vhdl(verilog.text(), vhdl.text());
  memory_output summary;
  write_summary(table, catalogue, hdl_language::verilog, summary.file);
  check_summary(model, summary.text());
  return 0;
}
