#include "microcode/checks.h"

#include "common/ascii.h"
#include "common/message.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The longest flags text the summary takes.
constexpr std::size_t FLAGS_MAX = 159;

bool is_control(char c) {
  // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, count as below
  // 0x20 and be refused.
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

// The text comes after NAME_MC_, so its first character needs no check of its own as in
// is_identifier; an empty text is refused.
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
bool is_instance_name(const char* name, int field_count) {
  char instance[16];
  // Only the instances that this table gets are taken: with 3 fields, U00 to U02 are refused,
  // while U03 may name a field.
  for (int q = 0; q < field_count; ++q) {
    std::snprintf(instance, sizeof instance, "U%02d", q);
    if (std::strcmp(name, instance) == 0) return true;
  }
  return false;
}

// A header without a comma comes from an export with another separator.
int check_header_separator(const microcode_table& table) {
  if (table.row_count == 0 || table.header_separator == ',') return 0;
  if (table.header_separator == '\0')
    return report_error(at_row(table, ROW_HEADER), "the header row holds no comma.");
  return report_error(at_row(table, ROW_HEADER), "the header row is separated by %s, not commas.",
                      table.header_separator == ';' ? "semicolons" : "tabs");
}

int check_field_names(const microcode_table& table, int field_count) {
  for (int p = 0; p < field_count; ++p) {
    const char* name = field_name(table, p);
    if (!is_identifier(name))
      return report_error(at_row(table, ROW_HEADER),
                          "field name \"%s\" is not a Verilog identifier.", shown(name).text);
    if (is_instance_name(name, field_count))
      return report_error(at_row(table, ROW_HEADER),
                          "field name \"%s\" is the name of a ROM instance.", name);
    for (int q = 0; q < p; ++q)
      if (std::strcmp(name, field_name(table, q)) == 0)
        return report_error(at_row(table, ROW_HEADER), "field name \"%s\" is used twice.", name);
  }
  return 0;
}

// The default item of a field's case statement names the defaults row's value.
int check_defaults(const microcode_table& table, const field_catalogue& catalogue) {
  for (int p = 0; p < catalogue.field_count; ++p) {
    if (catalogue.fields[p].used_count == 0)
      return report_error(at_row(table, ROW_HEADER), "field %s has no values.",
                          field_name(table, p));
    if (find_cell(table, ROW_DEFAULTS, field_column(p)) == nullptr)
      return report_error(at_row(table, ROW_DEFAULTS), "field %s has no default value.",
                          field_name(table, p));
  }
  return 0;
}

// Whether some catalogued value cannot follow NAME_MC_: only then are the
// rows searched for the first cell that holds one.
bool any_value_refused(const field_catalogue& catalogue) {
  // A pinned value that the table no longer uses is passed over, as it becomes no parameter.
  // data() can be read as a zero-terminated string because each value views a table cell or a
  // pinned constant up to its end.
  for (int p = 0; p < catalogue.field_count; ++p)
    for (int k = 0; k < catalogue.fields[p].value_count; ++k)
      if (catalogue.fields[p].in_table[k] &&
          !is_identifier_tail(catalogue.fields[p].values[k].data()))
        return true;
  return false;
}

bool has_field_values(const microcode_table& table, int row, int field_count) {
  for (int p = 0; p < field_count; ++p)
    if (find_cell(table, row, field_column(p)) != nullptr) return true;
  return false;
}

int check_values(const microcode_table& table, int row, int field_count) {
  for (int p = 0; p < field_count; ++p) {
    const char* value = find_cell(table, row, field_column(p));
    if (value != nullptr && !is_identifier_tail(value))
      return report_error(at_row(table, row),
                          "value \"%s\" of field %s cannot follow %s_MC_ in an identifier.",
                          shown(value).text, field_name(table, p), field_name(table, p));
  }
  return 0;
}

// The step of a row of the instruction that starts at `group`: a number,
// or nothing on the instruction's first row, where it means step 0.
int check_step(const microcode_table& table, int row, int group, int* step) {
  const char* text = cell_text(table, row, COL_STEP);
  step_kind kind = read_step(text, step);
  if (kind == step_kind::not_a_number)
    return report_error(at_row(table, row), "the step \"%s\" is not a number.", shown(text).text);
  if (kind == step_kind::empty && row != group)
    return report_error(at_row(table, row), "the step is empty.");
  return 0;
}

// A microcode row whose values will be written at an address.
int check_addressed_row(const microcode_table& table, int field_count, bool values_refused,
                        row_facts& facts, int row) {
  if (facts.group == NO_GROUP)
    return report_error(at_row(table, row), "field values before the first instruction.");
  if (values_refused && check_values(table, row, field_count)) return 1;
  if (check_step(table, row, facts.group, &facts.step)) return 1;
  if (facts.step < 0 || facts.step > STEP_MAX)
    return report_error(at_row(table, row), "the step is outside 0 to %d.", STEP_MAX);
  if (facts.opcode == OPCODE_MISSING)
    return report_error(at_row(table, facts.group), "the opcode has no two hexadecimal digits.");
  if (facts.opcode == OPCODE_MALFORMED)
    return report_error(at_row(table, facts.group),
                        "the opcode \"%s\" is not two hexadecimal digits (write $A9 or A9).",
                        shown(cell_text(table, facts.group, COL_OPCODE)).text);
  facts.address = facts.opcode << STEP_BITS | facts.step;
  return 0;
}

// A cell that goes into a comment of the output must not end it early.
int check_control_characters(const microcode_table& table, int row, int column) {
  for (const char* c = cell_text(table, row, column); *c != '\0'; ++c)
    if (is_control(*c))
      return report_error(at_row(table, row), "column %d holds the control character \\x%02X.",
                          column, static_cast<unsigned char>(*c));
  return 0;
}

// The cells of a row that the summary shows, and the length of its flags.
int check_summary_cells(const microcode_table& table, int row) {
  if (std::strlen(cell_text(table, row, COL_FLAGS)) > FLAGS_MAX)
    return report_error(at_row(table, row), "the flags text is longer than %zu characters.",
                        FLAGS_MAX);
  if (starts_group(table, row))
    for (int column : {COL_MNEMONIC, COL_MODE, COL_OPCODE, COL_CLOCKS})
      if (check_control_characters(table, row, column)) return 1;
  return check_control_characters(table, row, COL_FLAGS);
}

// Row `row`'s facts, the instruction it is in known from the row before.
row_facts start_facts(const microcode_table& table, int fields, int row, const row_facts& before) {
  // Group and opcode carry over, while step and address start afresh. If row 5 opens an
  // instruction with opcode A9, rows 6 and 7 get group 5 and A9 too, until another row starts a
  // group.
  row_facts facts = {before.group, 0, NO_ADDRESS, before.opcode, is_separator(table, row, fields)};
  if (starts_group(table, row)) {
    facts.group = row;
    facts.opcode = parse_opcode(find_cell(table, row, COL_OPCODE));
  }
  return facts;
}

// One row of the microcode: its step and, where it sets a field, its address.
int check_row(const microcode_table& table, int fields, bool values_refused, row_facts& facts,
              int row) {
  // A separator keeps step 0 and no address, yet passes its group and opcode on to the row below.
  if (facts.separator) return 0;
  if (has_field_values(table, row, fields)) {
    if (check_addressed_row(table, fields, values_refused, facts, row)) return 1;
  } else if (facts.group != NO_GROUP) {
    // Without field values the row gets no address, so its step must be a number but may be any
    // number.
    if (check_step(table, row, facts.group, &facts.step)) return 1;
  }
  if (facts.group != NO_GROUP && check_summary_cells(table, row)) return 1;
  return 0;
}

}  // namespace

int check_header(const microcode_table& table, int field_count) {
  // The separator must be tested first: a header without commas yields no field names, and
  // check_field_names would then pass with nothing to look at.
  if (check_header_separator(table)) return 1;
  return check_field_names(table, field_count);
}

int check_rows(const microcode_table& table, field_catalogue& catalogue) {
  const int fields = catalogue.field_count;
  if (check_defaults(table, catalogue)) return 1;
  // Looking once at each distinct value spares a look at every cell. Only when one is refused are
  // the rows searched, defaults first, so that the message can name the line.
  bool values_refused = any_value_refused(catalogue);
  if (values_refused && table.row_count > ROW_DEFAULTS && check_values(table, ROW_DEFAULTS, fields))
    return 1;
  row_facts* facts = catalogue.plan.rows;
  const row_facts none = {NO_GROUP, 0, NO_ADDRESS, OPCODE_MISSING, true};
  // The rows above the microcode get facts too, so that the plan has an entry for them as well.
  for (int r = 0; r < table.row_count && r < ROW_FIRST_MICROCODE; ++r) facts[r] = none;
  for (int r = ROW_FIRST_MICROCODE; r < table.row_count; ++r) {
    // The facts of row r - 1 must be complete here, so rows cannot be taken out of order. After a
    // failure the entries below row r are left unfilled.
    facts[r] = start_facts(table, fields, r, r == ROW_FIRST_MICROCODE ? none : facts[r - 1]);
    if (check_row(table, fields, values_refused, facts[r], r)) return 1;
  }
  return 0;
}

int load_table_header(const char* path, microcode_table& table, int* field_count) {
  if (read_table(path, table) != 0) return 1;
  *field_count = find_fields(table);
  return check_header(table, *field_count);
}

int load_table_rows(const microcode_table& table, int field_count, const pinned_codes* pins,
                    field_catalogue& catalogue) {
  if (build_catalogue(table, field_count, pins, catalogue) != 0) return 1;
  return check_rows(table, catalogue);
}

int load_table(const char* path, microcode_table& table, field_catalogue& catalogue) {
  int fields;
  if (load_table_header(path, table, &fields) != 0) return 1;
  return load_table_rows(table, fields, nullptr, catalogue);
}
