// The microcode table: one row per line of the table file, cut into cells.
#pragma once

#include "common/line_reader.h"
#include "common/message.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MAXROWS = 2048;
constexpr int MAXCOLUMNS = 64;
constexpr int MAXFIELDS = 32;
constexpr int MAXCELLS = 64;    // value slots of a field; a field may use 63 of them
constexpr int LINE_SIZE = 512;  // 511 characters, line end included, and a zero

// A physical line is read whole, up to this size, so that the empty cells a
// spreadsheet writes after a wide used range can be dropped before it has
// to fit a row; a longer one is refused as soon as it is seen to be longer.
constexpr std::size_t PHYSICAL_LINE_SIZE = std::size_t{1} << 20;

constexpr int COL_MNEMONIC = 0;
constexpr int COL_MODE = 1;
constexpr int COL_OPCODE = 2;
constexpr int COL_CLOCKS = 3;
constexpr int COL_STEP = 13;
constexpr int COL_FIRST_FIELD = 14;
constexpr int COL_FLAGS = 30;

constexpr int STEP_BITS = 3;  // of the ROM address, below the 8 opcode bits
constexpr int STEP_MAX = (1 << STEP_BITS) - 1;

constexpr int ROW_HEADER = 0;
constexpr int ROW_DEFAULTS = 1;
constexpr int ROW_FIRST_MICROCODE = 2;

constexpr std::uint16_t NO_CELL = 0xFFFF;

// A row's cells are kept as offsets into its line.
struct table_row {
  char line[LINE_SIZE];
  std::uint16_t cell_at[MAXCOLUMNS];  // where each cell starts in line, or NO_CELL
};

// What the reader works in while it reads a table file.
struct table_input {
  line_reader reader;
  char physical_line[PHYSICAL_LINE_SIZE];
  table_row spare_row;  // a line after the last row the table can hold
};

// The lines after the END row are only looked at, up to this many bytes:
// those that look like rows of microcode are counted for a warning.
constexpr std::size_t AFTER_END_LOOKED_AT = std::size_t{1} << 20;
struct after_end_rows {
  int end_line;    // the END row's line, 0 when the table has none
  int first_line;  // the first line after it that looks like a microcode row
  int count;       // how many do
};

struct microcode_table {
  const char* path;  // as the user named it, for messages
  table_row rows[MAXROWS];
  int row_count;
  after_end_rows after_end;
  // The header line's separator: ',' or, when it holds no comma, the ';' or
  // tab of another export dialect, or 0 for none.
  char header_separator;
  table_input input;
};

// Reads the table file at `path` (or from an open stream, `path` naming it
// in messages) into `table`, which holds nothing of an earlier read after.
// Returns 0 on success, 1 after printing the message of a failure.
int read_table(const char* path, microcode_table& table);
int read_table_file(std::FILE* file, const char* path, microcode_table& table);

// The cell at (row, column), or null when it is absent: for the columns
// where absent and empty differ (field values).
inline const char* find_cell(const microcode_table& table, int row, int column) {
  const table_row& stored = table.rows[row];
  return stored.cell_at[column] == NO_CELL ? nullptr : stored.line + stored.cell_at[column];
}

// The cell's text, "" when it is absent: for the columns that are shown
// whatever they hold.
inline const char* cell_text(const microcode_table& table, int row, int column) {
  const char* cell = find_cell(table, row, column);
  return cell != nullptr ? cell : "";
}

// Whether row `row` starts an instruction group (its first cell is filled).
inline bool starts_group(const microcode_table& table, int row) {
  return cell_text(table, row, COL_MNEMONIC)[0] != '\0';
}

// Whether a line holds an opcode cell or a step cell that is not empty:
// a row of microcode, even where the table has ended.
bool looks_like_microcode_row(const char* line, std::size_t length);

// Rows are named in messages by their line in the table file, from 1.
constexpr int line_of(int row) { return row + 1; }

// A message about the table file, or about the line of one of its rows.
inline message_place in_table(const microcode_table& table) { return about_file(table.path); }
inline message_place at_row(const microcode_table& table, int row) {
  return at_line(table.path, line_of(row));
}

// A cell's text for a message: bytes outside printable ASCII as \xHH, so
// that an invisible one (a pasted no-break space, \xC2\xA0) can be seen.
struct shown_text {
  char text[4 * LINE_SIZE];
};
shown_text shown(const char* text);

// Whether row `row` only separates instructions: nothing in the mnemonic,
// mode, opcode, clock and step columns, no value in any of the first
// `fields` field columns and no flags. It is no step of any instruction.
bool is_separator(const microcode_table& table, int row, int fields);

// The opcode of an opcode cell: signs that are neither letters nor digits
// ("$", "#", "&" or none), exactly two hexadecimal digits, and an "H" after
// them or not, so "$A9", "A9" and "A9H" give 169. Returns OPCODE_MISSING
// for a cell without two hexadecimal digits in a row (null, "A") or with a
// "0X" prefix, and OPCODE_MALFORMED for any other cell ("169", "#REF!",
// "LDA", "A9/A5"), whose first pair of digits is no opcode.
constexpr int OPCODE_MISSING = -1;
constexpr int OPCODE_MALFORMED = -2;
int parse_opcode(const char* text);

// What a step cell holds: a decimal number (leading blanks and a sign
// allowed, and a fraction of zeros such as "2.00", which some exporters
// write for numeric cells), nothing, or anything else. Magnitudes beyond
// STEP_LIMIT are held to STEP_LIMIT (-STEP_LIMIT - 1 below), so that no
// text can overflow.
enum class step_kind { number, empty, not_a_number };
constexpr int STEP_LIMIT = 1000000;
step_kind read_step(const char* text, int* step);
