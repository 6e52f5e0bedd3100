#include "microcode/table.h"

#include "common/files.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "common/text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

const char PROGRAM_NAME[] = "kelbro_verilog";

namespace {

bool is_end_keyword(const char* cell) {
  return std::strcmp(cell, "END") == 0;  // cells are already upper case
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The separator of a header line that holds no comma, for its message.
char header_separator(const char* line) {
  if (std::strchr(line, ',') != nullptr) return ',';
  if (std::strchr(line, ';') != nullptr) return ';';
  if (std::strchr(line, '\t') != nullptr) return '\t';
  return '\0';
}

// The length of `line` without the empty cells at its end: cells of blanks
// only, or "" as an always-quote export writes them.
std::size_t without_trailing_empty_cells(const char* line, std::size_t length) {
  for (;;) {
    std::size_t end = length;
    while (end != 0 && is_blank(line[end - 1])) --end;
    if (end >= 2 && line[end - 1] == '"' && line[end - 2] == '"') {
      std::size_t before = end - 2;
      while (before != 0 && is_blank(line[before - 1])) --before;
      if (before == 0 || line[before - 1] == ',') end = before;
    }
    if (end == 0 || line[end - 1] != ',') return end;
    length = end - 1;
  }
}

// Whether a table file starts as a spreadsheet's own file does: the zip
// signature of .xlsx and .ods, or the compound-file signature of .xls.
bool is_workbook(const char* text, std::size_t length) {
  constexpr std::string_view ZIP("PK\x03\x04", 4);
  constexpr std::string_view COMPOUND_FILE("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string_view start(text, length);
  return start.starts_with(ZIP) || start.starts_with(COMPOUND_FILE);
}

// Puts the physical line into `row_line`: a long line without its empty
// trailing cells, if that makes it fit. A line end counts as one character
// of its length. Returns 1 after a message when it does not fit.
int fit_line(const char* path, const line_read& line, const char* text, char* row_line,
             std::size_t* stored, int line_number) {
  const message_place place = at_line(path, line_number);
  if (line_number == 1 && is_workbook(text, line.length))
    return report_error(about_file(path),
                        "the table is a spreadsheet workbook; export it as \"CSV UTF-8\".");
  if (line_number == 1 && is_utf16(text, line.length))
    return report_error(place, "the table is UTF-16 text; export it as \"CSV UTF-8\".");
  if (std::memchr(text, '\0', line.length) != nullptr)
    return report_error(place, "the line holds a zero byte.");
  if (line.more)
    return report_error(place, "the line is longer than %zu characters, more than %d.",
                        PHYSICAL_LINE_SIZE, LINE_SIZE - 1);
  const std::size_t line_end = line.ended ? 1 : 0;
  std::size_t content = line.length;
  if (content + line_end > LINE_SIZE - 1) {
    content = without_trailing_empty_cells(text, content);
    if (content + line_end > LINE_SIZE - 1)
      return report_error(place, "the line is %zu characters long, more than %d.",
                          line.length + line_end, LINE_SIZE - 1);
  }
  std::memcpy(row_line, text, content);
  row_line[content] = '\0';
  *stored = content;
  return 0;
}

int report_open_quote(const char* path, int line_number, int column) {
  return report_error(at_column(path, line_number, column),
                      "a quoted cell does not end on its line (a line break inside a cell?).");
}

// Where the cutting of one line into cells stands.
struct cell_cutter {
  char* next;       // where the next cell starts; null once the line is exhausted
  char* end;        // the end of the line
  bool quote_open;  // the last cell was quoted and ran to the end of the line
};

// Ends the cell [cell, end) before the white space at its end.
char* end_cell(char* cell, char* end) {
  while (end > cell && is_white(end[-1])) --end;
  *end = '\0';
  return cell;
}

// A quoted cell: a doubled quote inside stands for one quote, and the text
// is moved up over the second one as the cell is scanned. Whatever directly
// follows the closing quote starts the next cell.
char* cut_quoted_cell(cell_cutter& cutter) {
  char* cell = cutter.next + 1;
  char* from = cell;
  char* to = cell;
  for (;; *to++ = *from++) {
    if (from == cutter.end) {
      cutter.next = nullptr;
      cutter.quote_open = true;
      break;
    }
    if (*from != '"') continue;
    if (from + 1 != cutter.end && from[1] == '"') {
      ++from;
      continue;
    }
    cutter.next = from + 1;
    if (cutter.next != cutter.end && *cutter.next == ',') {
      ++cutter.next;
      if (cutter.next == cutter.end) cutter.next = nullptr;
    }
    break;
  }
  return end_cell(cell, to);
}

// The next cell of the line, cut in place; null once the line is exhausted.
char* cut_cell(cell_cutter& cutter) {
  if (cutter.next == nullptr) return nullptr;
  cutter.quote_open = false;
  if (*cutter.next == '"') return cut_quoted_cell(cutter);
  char* cell = cutter.next;
  char* comma = cell;
  while (comma != cutter.end && *comma != ',') ++comma;
  // A comma at the end of the line leaves one more, empty cell.
  cutter.next = comma != cutter.end ? comma + 1 : nullptr;
  return end_cell(cell, comma);
}

// Cuts a stored line into its cells, mapped to upper case and without their
// trailing blanks; 1 after a message when a quoted cell does not end on the
// line.
int split_row(const char* path, table_row& row, std::size_t length, int line_number) {
  while (length != 0 && is_white(row.line[length - 1])) --length;
  row.line[length] = '\0';
  for (std::size_t i = 0; i < length; ++i) row.line[i] = to_upper(row.line[i]);
  cell_cutter cutter = {row.line, row.line + length, false};
  int i = 0;
  for (; i < MAXCOLUMNS; ++i) {
    char* cell = cut_cell(cutter);
    if (cell == nullptr) break;
    if (cutter.quote_open) return report_open_quote(path, line_number, i);
    row.cell_at[i] = i >= COL_FIRST_FIELD && *cell == '\0'
                         ? NO_CELL
                         : static_cast<std::uint16_t>(cell - row.line);
  }
  for (; i < MAXCOLUMNS; ++i) row.cell_at[i] = NO_CELL;
  return 0;
}

// Reads the next line into `row`. Returns 0 with `*got` false at the end
// of the input, or 1 after a message.
int read_row(microcode_table& table, table_row& row, int line_number, bool* got) {
  const line_read line =
      read_line(table.input.reader, table.input.physical_line, PHYSICAL_LINE_SIZE, line_ends::any);
  *got = line.length != 0 || line.ended;
  if (!*got) return 0;
  std::size_t stored = 0;
  if (fit_line(table.path, line, table.input.physical_line, row.line, &stored, line_number) != 0)
    return 1;
  if (line_number == 1) table.header_separator = header_separator(row.line);
  return split_row(table.path, row, stored, line_number);
}

// Called once MAXROWS rows are stored: a further line is only allowed
// when it is the end row.
int check_line_after_last_row(microcode_table& table, bool* ended) {
  table_row& spare = table.input.spare_row;
  bool got;
  if (read_row(table, spare, MAXROWS + 1, &got) != 0) return 1;
  *ended = got && is_end_keyword(spare.line + spare.cell_at[0]);
  if (!got || *ended) return 0;
  return report_error(at_line(table.path, MAXROWS + 1), "the table has more than %d rows.",
                      MAXROWS);
}

// Looks at the lines after the END row in `end_line`, as far as
// AFTER_END_LOOKED_AT bytes, and counts those that look like rows of
// microcode. Nothing in them is refused.
void look_after_end(microcode_table& table, int end_line) {
  after_end_rows& after = table.after_end;
  after.end_line = end_line;
  std::size_t looked = 0;
  for (int line = end_line + 1; looked < AFTER_END_LOOKED_AT; ++line) {
    const line_read read = read_line(table.input.reader, table.input.physical_line,
                                     PHYSICAL_LINE_SIZE, line_ends::any);
    if (read.length == 0 && !read.ended) break;
    looked += read.length + 1;
    if (looks_like_microcode_row(table.input.physical_line, read.length) && after.count++ == 0)
      after.first_line = line;
    if (read.more) break;  // a line past PHYSICAL_LINE_SIZE bytes: looking stops there
  }
}

}  // namespace

int read_table_file(std::FILE* file, const char* path, microcode_table& table) {
  table.path = path;
  table.row_count = 0;
  table.header_separator = ',';
  table.after_end = {0, 0, 0};
  start_reading(table.input.reader, file);
  bool ended = false;
  while (table.row_count < MAXROWS) {
    table_row& row = table.rows[table.row_count];
    bool got;
    if (read_row(table, row, table.row_count + 1, &got) != 0) return 1;
    ended = got && is_end_keyword(row.line + row.cell_at[0]);
    if (!got || ended) break;
    ++table.row_count;
  }
  if (table.row_count == MAXROWS && check_line_after_last_row(table, &ended)) return 1;
  if (std::ferror(file)) return report_read_failure(path, table.input.reader.error);
  if (ended) look_after_end(table, table.row_count + 1);
  return 0;
}

int read_table(const char* path, microcode_table& table) {
  table.row_count = 0;
  std::FILE* file = open_input(path);
  if (file == nullptr) return report_open_failure(path, errno, "Error opening file.");
  int result = read_table_file(file, path, table);
  std::fclose(file);
  return result;
}

shown_text shown(const char* text) {
  shown_text out;
  char* at = out.text;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (*c >= 0x20 && *c < 0x7F)
      *at++ = static_cast<char>(*c);
    else
      at += std::snprintf(at, 5, "\\x%02X", *c);
  }
  *at = '\0';
  return out;
}

bool looks_like_microcode_row(const char* line, std::size_t length) {
  int cell = 0;
  bool quoted = false, filled = false;
  for (std::size_t i = 0; i <= length; ++i) {
    if (i == length || (!quoted && line[i] == ',')) {
      if (filled && (cell == COL_OPCODE || cell == COL_STEP)) return true;
      if (++cell > COL_STEP) return false;
      filled = false;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (!is_blank(line[i])) {
      filled = true;
    }
  }
  return false;
}

bool is_separator(const microcode_table& table, int row, int fields) {
  for (int column : {COL_MNEMONIC, COL_MODE, COL_OPCODE, COL_CLOCKS, COL_STEP, COL_FLAGS})
    if (cell_text(table, row, column)[0] != '\0') return false;
  for (int p = 0; p < fields; ++p)
    if (find_cell(table, row, COL_FIRST_FIELD + p) != nullptr) return false;
  return true;
}

int parse_opcode(const char* text) {
  if (text == nullptr) return OPCODE_MISSING;
  bool pair = false;
  for (const char* c = text; *c != '\0' && !pair; ++c)
    pair = is_hex_digit(c[0]) && is_hex_digit(c[1]);
  const char* digits = text;
  while (*digits != '\0' && !is_letter(*digits) && !is_digit(*digits)) ++digits;
  if (!pair || (digits[0] == '0' && to_upper(digits[1]) == 'X')) return OPCODE_MISSING;
  const char* end = digits + 2;
  if (to_upper(*end) == 'H') ++end;
  if (!is_hex_digit(digits[0]) || !is_hex_digit(digits[1]) || *end != '\0') return OPCODE_MALFORMED;
  return hex_value(digits[0]) * 16 | hex_value(digits[1]);
}

step_kind read_step(const char* text, int* step) {
  *step = 0;
  while (is_white(*text)) ++text;
  if (*text == '\0') return step_kind::empty;
  const char* end;
  int value = static_cast<int>(decimal_prefix(text, STEP_LIMIT, &end));
  if (end == text) return step_kind::not_a_number;
  if (*end == '.' && end[1] == '0') {
    ++end;
    while (*end == '0') ++end;
  }
  if (*end != '\0') return step_kind::not_a_number;
  *step = value;
  return step_kind::number;
}
