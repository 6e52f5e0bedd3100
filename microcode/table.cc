#include "microcode/table.h"

#include "common/text.h"

#include <cstring>

microcode_table table;

namespace {

// Where split_cell resumes; null once the current text is exhausted.
char* split_cursor = nullptr;

// A line read past the last row, only to see whether it ends the table.
char spare_line[LINE_SIZE];

bool is_end_keyword(const char* cell) {
  return std::strcmp(cell, "END") == 0;  // cells are already upper case
}

// Reads one line (at most LINE_SIZE - 1 characters, line end included).
// Returns false at the end of the input or on a read error.
bool read_line(std::FILE* file, char* line) {
  return std::fgets(line, LINE_SIZE, file) != nullptr;
}

void split_remaining_cells(table_row& row) {
  int i = 1;
  for (; i < MAXCOLUMNS; ++i) {
    char* cell = split_cell(nullptr);
    if (cell == nullptr) break;
    row.cells[i] = i >= COL_FIRST_FIELD && *cell == '\0' ? nullptr : cell;
  }
  for (; i < MAXCOLUMNS; ++i) row.cells[i] = nullptr;
}

// Called once MAXROWS rows are stored: a further line is only allowed
// when it is the end row.
int check_line_after_last_row(std::FILE* file) {
  if (!read_line(file, spare_line)) return 0;
  normalize_text(spare_line);
  if (is_end_keyword(split_cell(spare_line))) return 0;
  std::printf("Error:  line %d: the table has more than %d rows.\n",
              MAXROWS + 1, MAXROWS);
  return 1;
}

}  // namespace

char* normalize_text(char* text) {
  for (char* c = text; *c != '\0'; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  trim_trailing(text);
  return text;
}

char* split_cell(char* text) {
  if (text != nullptr) split_cursor = text;
  if (split_cursor == nullptr) return nullptr;
  char* cell = split_cursor;
  if (*cell == '"') {
    ++cell;
    char* quote = std::strchr(cell, '"');
    if (quote == nullptr) {
      split_cursor = nullptr;
    } else {
      // Whatever directly follows the closing quote starts the next cell.
      *quote = '\0';
      split_cursor = quote + 1;
      if (*split_cursor == ',') {
        ++split_cursor;
        if (*split_cursor == '\0') split_cursor = nullptr;
      }
    }
  } else {
    char* comma = std::strchr(cell, ',');
    if (comma == nullptr) {
      split_cursor = nullptr;
    } else {
      // A comma at the end of the text leaves one more, empty cell.
      *comma = '\0';
      split_cursor = comma + 1;
    }
  }
  return normalize_text(cell);
}

int read_table_file(std::FILE* file) {
  table.row_count = 0;
  while (table.row_count < MAXROWS) {
    table_row& row = table.rows[table.row_count];
    if (!read_line(file, row.line)) break;
    normalize_text(row.line);
    row.cells[0] = split_cell(row.line);
    if (is_end_keyword(row.cells[0])) return 0;
    split_remaining_cells(row);
    ++table.row_count;
  }
  if (table.row_count == MAXROWS && check_line_after_last_row(file)) return 1;
  if (std::ferror(file)) {
    std::printf("Error:  line %d: the table file cannot be read.\n",
                table.row_count + 1);
    return 1;
  }
  return 0;
}

int read_table(const char* path) {
  table.row_count = 0;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::printf("Error opening file.\n");
    return 1;
  }
  int result = read_table_file(file);
  std::fclose(file);
  return result;
}

const char* table_cell(int row, int column) {
  return table.rows[row].cells[column];
}

const char* cell_text(int row, int column) {
  const char* cell = table.rows[row].cells[column];
  return cell != nullptr ? cell : "";
}

bool starts_group(int row) { return table.rows[row].cells[0][0] != '\0'; }
