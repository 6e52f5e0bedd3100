#include "common/message.h"
#include "common/text.h"
#include "microcode/codes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

std::string_view pinned_value(const pinned_code& pin) {
  return std::string_view(pin.constant + pin.value_at);
}

KIT_PRINTF_FORMAT(2, 3) void append(code_pins& pins, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::size_t room = CODES_TEXT_SIZE - pins.text_length;
  const int wanted = std::vsnprintf(pins.text + pins.text_length, room, format, arguments);
  va_end(arguments);
  if (wanted > 0) pins.text_length += std::min(static_cast<std::size_t>(wanted), room - 1);
}

void append_heading(code_pins& pins, const microcode_table& table) {
  const char* mark = comment_mark(pins.language);
  append(pins, "%s Codes of the control fields of %s, written by %s.\n", mark,
         shown_name(table.path).text, PROGRAM_NAME);
  append(pins, "%s Every value keeps its code here from run to run: a code edited here is\n", mark);
  append(pins, "%s pinned, and a value new to the table gets the lowest code still free.\n", mark);
  if (pins.language == hdl_language::vhdl)
    append(pins, "\nlibrary ieee;\nuse ieee.std_logic_1164.all;\n\npackage %s is\n", pins.package);
}

void append_code(code_pins& pins, const char* field, const field_values& values, int code) {
  const int width = field_width(values.value_count);
  const char* value = values.values[code].data();
  if (pins.language == hdl_language::verilog) {
    if (width == 1)
      append(pins, "localparam %s_MC_%s = 1'd%d;", field, value, code);
    else
      append(pins, "localparam [%d:0] %s_MC_%s = %d'd%d;", width - 1, field, value, width, code);
  } else {
    char bits[40];
    to_binary(static_cast<unsigned>(code), width, bits);
    if (width == 1)
      append(pins, "  constant %s_MC_%s : std_logic := '%s';", field, value, bits);
    else
      append(pins, "  constant %s_MC_%s : std_logic_vector(%d downto 0) := \"%s\";", field, value,
             width - 1, bits);
  }
  if (!values.in_table[code])
    append(pins, " %s not used in the table", comment_mark(pins.language));
  append(pins, "\n");
}

void render_codes(const microcode_table& table, const field_catalogue& catalogue, code_pins& pins) {
  pins.text_length = 0;
  if (pins.byte_order_mark) append(pins, "%s", BYTE_ORDER_MARK);
  append_heading(pins, table);
  for (int p = 0; p < catalogue.field_count; ++p) {
    append(pins, "\n");
    const field_values& field = catalogue.fields[p];
    for (int code = 0; code < field.value_count; ++code)
      if (!field.values[code].empty()) append_code(pins, field_name(table, p), field, code);
  }
  if (pins.language == hdl_language::vhdl) append(pins, "\nend package %s;\n", pins.package);
}

// Whether a line is a comment alone (the heading, which names the table as
// the run spelt it), once its blanks are skipped.
bool is_comment_line(std::string_view line, const code_pins& pins) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line.starts_with(comment_mark(pins.language));
}

// The next line of the new text, without its line feed; false at its end.
bool next_text_line(std::string_view& text, std::string_view& line) {
  const std::size_t line_end = text.find('\n');
  if (line_end == std::string_view::npos) return false;
  line = text.substr(0, line_end);
  text.remove_prefix(line_end + 1);
  return true;
}

// Whether the file holds the new text line for line, its line ends LF or
// CR LF (as a text file is written on Windows); with `codes_only`, lines
// that are comments alone are passed over on both sides.
bool holds_text(std::FILE* file, code_pins& pins, bool codes_only) {
  start_reading(pins.reader, file);
  std::string_view text(pins.text, pins.text_length), expected;
  for (;;) {
    line_read read = read_line(pins.reader, pins.line, CODES_LINE_SIZE, line_ends::line_feed);
    const bool file_ended = read.length == 0 && !read.ended;
    if (read.length > 0 && pins.line[read.length - 1] == '\r') --read.length;
    const std::string_view line(pins.line, read.length);
    if (!file_ended && (read.more || !read.ended)) return false;
    if (!file_ended && codes_only && is_comment_line(line, pins)) continue;
    bool more = next_text_line(text, expected);
    while (more && codes_only && is_comment_line(expected, pins))
      more = next_text_line(text, expected);
    if (file_ended) return !more && !std::ferror(file);
    if (!more || expected != line) return false;
  }
}

bool file_holds_text(code_pins& pins, bool codes_only) {
  std::FILE* file = read_locked(pins.file);
  if (file == nullptr) return false;
  const bool same = holds_text(file, pins, codes_only);
  std::fclose(file);
  return same;
}

int replace_codes_file(code_pins& pins) {
  if (open_staging(pins.file) != 0) return 1;
  std::fwrite(pins.text, 1, pins.text_length, pins.file.staging.stream);
  return commit_replacement(pins.file);
}

}  // namespace

int write_codes(const microcode_table& table, const field_catalogue& catalogue, code_pins& pins) {
  render_codes(table, catalogue, pins);
  if (pins.existed && file_holds_text(pins, false)) return 0;  // no new time stamp for make
  return replace_codes_file(pins);
}

bool codes_would_change(const microcode_table& table, const field_catalogue& catalogue,
                        code_pins& pins) {
  render_codes(table, catalogue, pins);
  return !file_holds_text(pins, true);
}

int warn_about_codes(const microcode_table& table, const field_catalogue& catalogue,
                     const code_pins& pins) {
  if (!pins.existed) return 0;
  for (int p = 0; p < catalogue.field_count; ++p) {
    const field_values& field = catalogue.fields[p];
    for (int code = 0; code < field.value_count; ++code)
      if (field.in_table[code] && !field.pinned[code])
        report_note(nullptr, at_row(table, field.first_row[code]),
                    "value %s of field %s is new to '%s'; it gets code %d.",
                    field.values[code].data(), field_name(table, p),
                    shown_name(pins.pinned.path).text, code);
  }
  int warnings = 0;
  for (int i = 0; i < pins.pinned.count; ++i) {
    const pinned_code& pin = pins.pinned.pins[i];
    const field_values& field = catalogue.fields[pin.field];
    const message_place place = about_file(pins.pinned.path, pin.line);
    const shown_name_text file = shown_name(pins.pinned.path);
    if (field.in_table[pin.code]) continue;
    if (field.values[pin.code].empty())  // dropped with --prune
      report_note(nullptr, place,
                  "value %s of field %s is dropped from '%s'; the table no longer uses it.",
                  pinned_value(pin).data(), field_name(table, pin.field), file.text);
    else
      warnings +=
          report_warning(nullptr, place, "value %s of field %s in '%s' is not used in the table.",
                         pinned_value(pin).data(), field_name(table, pin.field), file.text);
  }
  return warnings;
}
