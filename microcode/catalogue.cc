#include "microcode/catalogue.h"

#include "common/ascii.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

int field_count = 0;
field_catalogue catalogue[MAXFIELDS];

namespace {

// Rows are reported by their 1-based line in the table as stored.
int line_of(int row) { return row + 1; }

// A cell's text for a message: bytes outside printable ASCII as \xHH, so
// that an invisible one (a pasted no-break space, \xC2\xA0) can be seen.
// Two texts can be shown in one message.
const char* shown(const char* text) {
  static char buffers[2][4 * LINE_SIZE];
  static int next = 0;
  char* out = buffers[next];
  next = 1 - next;
  char* at = out;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (*c >= 0x20 && *c < 0x7F)
      *at++ = static_cast<char>(*c);
    else
      at += std::snprintf(at, 5, "\\x%02X", *c);
  }
  *at = '\0';
  return out;
}

bool is_control(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

// A cell that goes into a comment of the output must not end it early.
int check_control_characters(int row, int column) {
  for (const char* c = cell_text(row, column); *c != '\0'; ++c) {
    if (!is_control(*c)) continue;
    std::printf("Error:  line %d: column %d holds the control character \\x%02X.\n",
                line_of(row), column, static_cast<unsigned char>(*c));
    return 1;
  }
  return 0;
}

// Each field's values are found by a hash of their text. Cells are already
// upper case, so comparing them exactly is comparing them ignoring case.
constexpr unsigned HASH_SLOTS = 128;  // a power of two above MAXCELLS: a probe always ends
unsigned char value_slots[MAXFIELDS][HASH_SLOTS];  // code + 1, or 0 for a free slot

// Values of a field often share a long prefix and differ at their end, so
// the hash mixes the length and the last eight bytes.
unsigned hash_of(const char* text) {
  std::size_t length = std::strlen(text);
  std::uint64_t tail = 0;
  std::size_t take = length < 8 ? length : 8;
  std::memcpy(&tail, text + length - take, take);
  std::uint64_t mixed = (tail ^ (tail >> 29) ^ length) * 0x9E3779B97F4A7C15ull;
  return static_cast<unsigned>(mixed >> 57);  // the top bits depend on every byte
}

bool is_identifier_tail(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (!is_identifier_char(*text)) return false;
  return true;
}

bool is_identifier(const char* text) {
  return (is_letter(*text) || *text == '_') && is_identifier_tail(text);
}

// mc_rom names its ROM instances U00, U01, ... one per field.
bool is_instance_name(const char* name) {
  char instance[16];
  for (int q = 0; q < field_count; ++q) {
    std::snprintf(instance, sizeof instance, "U%02d", q);
    if (std::strcmp(name, instance) == 0) return true;
  }
  return false;
}

void discover_fields() {
  field_count = 0;
  if (table.row_count == 0) return;
  while (field_count < MAXFIELDS) {
    const char* name = table_cell(ROW_HEADER, field_column(field_count));
    if (name == nullptr) return;  // header cells from 14 on are never empty
    ++field_count;
  }
}

int check_field_names() {
  for (int p = 0; p < field_count; ++p) {
    if (!is_identifier(field_name(p))) {
      std::printf("Error:  line %d: field name \"%s\" is not a Verilog identifier.\n",
                  line_of(ROW_HEADER), shown(field_name(p)));
      return 1;
    }
    if (is_instance_name(field_name(p))) {
      std::printf("Error:  line %d: field name \"%s\" is the name of a ROM instance.\n",
                  line_of(ROW_HEADER), field_name(p));
      return 1;
    }
    for (int q = 0; q < p; ++q) {
      if (std::strcmp(field_name(p), field_name(q)) == 0) {
        std::printf("Error:  line %d: field name \"%s\" is used twice.\n",
                    line_of(ROW_HEADER), field_name(p));
        return 1;
      }
    }
  }
  return 0;
}

// Set while cataloguing when some value is no identifier tail, so that a
// table without one need not be checked cell by cell.
bool any_bad_value = false;

// Finds `value` among field p's values, or adds it; false when it was there.
bool add_value(int p, const char* value) {
  field_catalogue& field = catalogue[p];
  unsigned slot = hash_of(value) & (HASH_SLOTS - 1);
  for (; value_slots[p][slot] != 0; slot = (slot + 1) & (HASH_SLOTS - 1))
    if (std::strcmp(field.values[value_slots[p][slot] - 1], value) == 0) return false;
  field.values[field.value_count++] = value;
  value_slots[p][slot] = static_cast<unsigned char>(field.value_count);
  if (!is_identifier_tail(value)) any_bad_value = true;
  return true;
}

int catalogue_field(int p) {
  field_catalogue& field = catalogue[p];
  field.value_count = 0;
  std::memset(value_slots[p], 0, HASH_SLOTS);
  for (int r = ROW_DEFAULTS; r < table.row_count; ++r) {
    const char* value = table_cell(r, field_column(p));
    if (value == nullptr || !add_value(p, value)) continue;
    if (field.value_count == MAXCELLS) {
      std::printf("Error:  gen_unique() MAXCELLS\n");
      return 1;
    }
  }
  return 0;
}

// The default item of a field's case statement names the defaults row's value.
int check_defaults() {
  for (int p = 0; p < field_count; ++p) {
    if (catalogue[p].value_count == 0) {
      std::printf("Error:  line %d: field %s has no values.\n",
                  line_of(ROW_HEADER), field_name(p));
      return 1;
    }
    if (table_cell(ROW_DEFAULTS, field_column(p)) == nullptr) {
      std::printf("Error:  line %d: field %s has no default value.\n",
                  line_of(ROW_DEFAULTS), field_name(p));
      return 1;
    }
  }
  return 0;
}

bool has_field_values(int row) {
  for (int p = 0; p < field_count; ++p)
    if (table_cell(row, field_column(p)) != nullptr) return true;
  return false;
}

int check_values(int row) {
  if (!any_bad_value) return 0;
  for (int p = 0; p < field_count; ++p) {
    const char* value = table_cell(row, field_column(p));
    if (value != nullptr && !is_identifier_tail(value)) {
      std::printf("Error:  line %d: value \"%s\" of field %s cannot follow %s_MC_ "
                  "in an identifier.\n",
                  line_of(row), shown(value), field_name(p), field_name(p));
      return 1;
    }
  }
  return 0;
}

// The step of a row of the instruction that starts at `group`: a number,
// or nothing on the instruction's first row, where it means step 0.
int check_step(int row, int group, int* step) {
  const char* text = cell_text(row, COL_STEP);
  step_kind kind = read_step(text, step);
  if (kind == step_kind::not_a_number) {
    std::printf("Error:  line %d: the step \"%s\" is not a number.\n", line_of(row), shown(text));
    return 1;
  }
  if (kind == step_kind::empty && row != group) {
    std::printf("Error:  line %d: the step is empty.\n", line_of(row));
    return 1;
  }
  return 0;
}

// Checks a microcode row whose values will be written at an address.
int check_addressed_row(int row, int group) {
  if (group < 0) {
    std::printf("Error:  line %d: field values before the first instruction.\n",
                line_of(row));
    return 1;
  }
  if (check_values(row)) return 1;
  int step;
  if (check_step(row, group, &step)) return 1;
  if (step < 0 || step > STEP_MAX) {
    std::printf("Error:  line %d: the step is outside 0 to %d.\n", line_of(row), STEP_MAX);
    return 1;
  }
  if (parse_opcode(table_cell(group, COL_OPCODE)) < 0) {
    std::printf("Error:  line %d: the opcode has no two hexadecimal digits.\n",
                line_of(group));
    return 1;
  }
  return 0;
}

// The cells of a row that the summary shows.
int check_summary_cells(int row) {
  if (starts_group(row))
    for (int column : {COL_MNEMONIC, COL_MODE, COL_OPCODE, COL_CLOCKS})
      if (check_control_characters(row, column)) return 1;
  return check_control_characters(row, COL_FLAGS);
}

// A flags text holds at most FLAGS_SIZE - 1 characters.
int check_flags(int row) {
  const char* flags = table_cell(row, COL_FLAGS);
  if (flags != nullptr && std::strlen(flags) >= FLAGS_SIZE) {
    std::printf("Error:  line %d: the flags text is longer than %d characters.\n",
                line_of(row), FLAGS_SIZE - 1);
    return 1;
  }
  return 0;
}

// A header without a comma comes from an export with another separator.
int check_header_separator() {
  if (table.row_count == 0 || table.header_separator == ',') return 0;
  if (table.header_separator == '\0')
    std::printf("Error:  line 1: the header row holds no comma.\n");
  else
    std::printf("Error:  line 1: the header row is separated by %s, not commas.\n",
                table.header_separator == ';' ? "semicolons" : "tabs");
  return 1;
}

int check_rows() {
  if (table.row_count > ROW_DEFAULTS && check_values(ROW_DEFAULTS)) return 1;
  int group = -1;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    if (starts_group(r)) group = r;
    if (is_separator(r, field_count)) continue;
    int step;
    if (has_field_values(r) ? check_addressed_row(r, group)
                            : group >= 0 && check_step(r, group, &step))
      return 1;
    if (group >= 0 && (check_flags(r) || check_summary_cells(r))) return 1;
  }
  return 0;
}

}  // namespace

const char* field_name(int p) { return table_cell(ROW_HEADER, field_column(p)); }

int field_width(int value_count) {
  int width = 1;
  while (width < 32 && (1LL << width) < value_count) ++width;
  return width;
}

int gen_unique() {
  any_bad_value = false;
  if (check_header_separator()) return 1;
  discover_fields();
  for (int p = 0; p < MAXFIELDS; ++p) catalogue[p].value_count = 0;
  if (check_field_names()) return 1;
  for (int p = 0; p < field_count; ++p)
    if (catalogue_field(p)) return 1;
  if (check_defaults()) return 1;
  return check_rows();
}
