#include "common/ascii.h"
#include "common/message.h"
#include "microcode/codes.h"
#include "microcode/vhdl_names.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The field of the table whose name (the longest, where two would do)
// starts the constant, followed by _MC_ and a value; -1 when none does.
int field_of_constant(const microcode_table& table, int field_count, const char* constant,
                      std::size_t* value_at) {
  int found = -1;
  std::size_t found_length = 0;
  const std::string_view name(constant);
  for (int p = 0; p < field_count; ++p) {
    const std::string_view field(field_name(table, p));
    if (field.size() <= found_length || !name.starts_with(field) ||
        name.substr(field.size()).size() <= 4 || !name.substr(field.size()).starts_with("_MC_"))
      continue;
    found = p;
    found_length = field.size();
  }
  *value_at = found_length + 4;
  return found;
}

// Where a value of the catalogue is given: its first row in the table, or
// the line of the codes file that pins it; as a message's place, and in the
// words of a message that names it as a second place.
struct value_place {
  message_place place;
  char text[MESSAGE_SIZE + 32];  // "line N" or "line N of 'FILE'"
};

int pin_line(const code_pins& pins, int p, int code) {
  for (int i = 0; i < pins.pinned.count; ++i)
    if (pins.pinned.pins[i].field == p && pins.pinned.pins[i].code == code)
      return pins.pinned.pins[i].line;
  return 0;
}

value_place place_of_value(const microcode_table& table, const field_values& field,
                           const code_pins& pins, int p, int code) {
  value_place where;
  if (field.in_table[code]) {
    where.place = at_row(table, field.first_row[code]);
    std::snprintf(where.text, sizeof where.text, "line %d", line_of(field.first_row[code]));
  } else {
    const int line = pin_line(pins, p, code);
    where.place = at_line_of_file(pins.pinned.path, line);
    std::snprintf(where.text, sizeof where.text, "line %d of '%s'", line,
                  shown_name(pins.pinned.path).text);
  }
  return where;
}

int check_vhdl_names(const microcode_table& table, const field_catalogue& catalogue,
                     const code_pins& pins) {
  for (int p = 0; p < catalogue.field_count; ++p) {
    const char* name = field_name(table, p);
    if (!is_vhdl_identifier(name))
      return report_error(
          at_row(table, ROW_HEADER),
          "field name \"%s\" is no VHDL identifier; the codes package cannot name it.", name);
    const field_values& field = catalogue.fields[p];
    for (int code = 0; code < field.value_count; ++code) {
      if (field.values[code].empty() || fits_vhdl_name(field.values[code])) continue;
      const value_place where = place_of_value(table, field, pins, p, code);
      return report_error(where.place,
                          "value \"%s\" of field %s is no VHDL identifier; the codes package "
                          "cannot name it.",
                          field.values[code].data(), name);
    }
  }
  return 0;
}

// Field q's name is field p's, _MC_ and more: a value of p that is that
// more, _MC_ and a value of q names the same constant.
int check_constant_pair(const microcode_table& table, const field_catalogue& catalogue,
                        const code_pins& pins, int p, int q) {
  const std::string_view first(field_name(table, p)), second(field_name(table, q));
  if (!second.starts_with(first) || !second.substr(first.size()).starts_with("_MC_")) return 0;
  const std::string_view rest = second.substr(first.size() + 4);
  const field_values &a = catalogue.fields[p], &b = catalogue.fields[q];
  for (int i = 0; i < a.value_count; ++i) {
    const std::string_view value = a.values[i];
    if (!value.starts_with(rest) || !value.substr(rest.size()).starts_with("_MC_")) continue;
    for (int k = 0; k < b.value_count; ++k) {
      if (b.values[k].empty() || value.substr(rest.size() + 4) != b.values[k]) continue;
      const value_place one = place_of_value(table, a, pins, p, i);
      const value_place other = place_of_value(table, b, pins, q, k);
      return report_error(one.place,
                          "constant %s_MC_%s is value \"%s\" of field %s and value \"%s\" of "
                          "field %s (%s); the codes file cannot hold both.",
                          first.data(), value.data(), value.data(), first.data(),
                          b.values[k].data(), second.data(), other.text);
    }
  }
  return 0;
}

}  // namespace

int place_pins(const microcode_table& table, int field_count, code_pins& pins) {
  for (int i = 0; i < pins.pinned.count; ++i) {
    pinned_code& pin = pins.pinned.pins[i];
    pin.field = field_of_constant(table, field_count, pin.constant, &pin.value_at);
    const message_place place = at_line_of_file(pins.pinned.path, pin.line);
    if (pin.field < 0) return report_error(place, "%s names no field of the table.", pin.constant);
    for (int k = 0; k < i; ++k) {
      const pinned_code& earlier = pins.pinned.pins[k];
      if (std::strcmp(earlier.constant, pin.constant) == 0)
        return report_error(place, "%s is given again (first in line %d).", pin.constant,
                            earlier.line);
      if (earlier.field == pin.field && earlier.code == pin.code)
        return report_error(place, "code %d of %s is also the code of %s (line %d).", pin.code,
                            pin.constant, earlier.constant, earlier.line);
    }
  }
  return 0;
}

int check_constants(const microcode_table& table, const field_catalogue& catalogue,
                    const code_pins& pins) {
  if (pins.language == hdl_language::vhdl && check_vhdl_names(table, catalogue, pins) != 0)
    return 1;
  for (int p = 0; p < catalogue.field_count; ++p)
    for (int q = 0; q < catalogue.field_count; ++q)
      if (p != q && check_constant_pair(table, catalogue, pins, p, q) != 0) return 1;
  return 0;
}
