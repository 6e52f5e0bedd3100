#include "microcode/codes.h"

#include "common/ascii.h"
#include "common/files.h"
#include "common/message.h"
#include "common/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_LENGTH = sizeof BYTE_ORDER_MARK - 1;

constexpr int CODE_MAX = MAXCELLS - 1;
constexpr const char* OPEN_FAILURE = "Error:  Can't open '%s'.";
// A codes file made by another run meanwhile holds codes this run did not
// read, so it is never renamed over.
constexpr replacement_role CODES_ROLE = {".kelbro-codes-", ".kelbro-codes-old-", OPEN_FAILURE,
                                         true};

// VHDL-93's reserved words, which no package may be named.
constexpr const char* VHDL_RESERVED[] = {
    "abs",          "access",     "after",      "alias",     "all",       "and",
    "architecture", "array",      "assert",     "attribute", "begin",     "block",
    "body",         "buffer",     "bus",        "case",      "component", "configuration",
    "constant",     "disconnect", "downto",     "else",      "elsif",     "end",
    "entity",       "exit",       "file",       "for",       "function",  "generate",
    "generic",      "group",      "guarded",    "if",        "impure",    "in",
    "inertial",     "inout",      "is",         "label",     "library",   "linkage",
    "literal",      "loop",       "map",        "mod",       "nand",      "new",
    "next",         "nor",        "not",        "null",      "of",        "on",
    "open",         "or",         "others",     "out",       "package",   "port",
    "postponed",    "procedure",  "process",    "pure",      "range",     "record",
    "register",     "reject",     "rem",        "report",    "return",    "rol",
    "ror",          "select",     "severity",   "shared",    "signal",    "sla",
    "sll",          "sra",        "srl",        "subtype",   "then",      "to",
    "transport",    "type",       "unaffected", "units",     "until",     "use",
    "variable",     "wait",       "when",       "while",     "with",      "xnor",
    "xor",
};

// The part of a constant's name that VHDL needs besides what a Verilog
// identifier has: no "$", no doubled "_", none at either end.
bool fits_vhdl_name(std::string_view name) {
  // The test for an empty name comes first because front() and back() of an empty view are
  // undefined.
  if (name.empty() || name.front() == '_' || name.back() == '_') return false;
  return name.find('$') == std::string_view::npos && name.find("__") == std::string_view::npos;
}

// The full rule, for a name that stands alone, as the package's does. A constant always contains
// _MC_ and so can be no reserved word. VHDL ignores case, so "Entity" is refused as well as
// "entity".
bool is_vhdl_identifier(std::string_view name) {
  if (name.empty() || !is_letter(name.front()) || !fits_vhdl_name(name)) return false;
  for (char c : name)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  for (const char* word : VHDL_RESERVED)
    if (equal_ignoring_case(name, word)) return false;
  return true;
}

// The name must be longer than the suffix: ".vh" by itself has no suffix.
bool has_suffix(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         equal_ignoring_case(name.substr(name.size() - suffix.size()), suffix);
}

// The name without its folders and its suffix.
std::string_view base_name(std::string_view path) {
  // The folders go first, so that a dot in a folder's name is not taken for the suffix:
  // "gen.v2/codes.vhd" becomes "codes.vhd" and then "codes".
  std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path.substr(0, path.rfind('.'));
}

// Decides the language by the suffix alone, before the file is opened, so a new file needs no
// contents to tell it. For VHDL the base name also becomes the package's name and must therefore
// be an identifier.
int take_language(const char* path, code_pins& pins) {
  const std::string_view name(path);
  if (has_suffix(name, ".vhd") || has_suffix(name, ".vhdl")) {
    pins.language = codes_language::vhdl;
  } else if (has_suffix(name, ".vh") || has_suffix(name, ".svh") || has_suffix(name, ".v")) {
    pins.language = codes_language::verilog;
    return 0;
  } else {
    return report_error(about_file(path),
                        "'%s' wants a name ending in .vh, .svh, .v, .vhd or .vhdl.",
                        shown_name(path).text);
  }
  const std::string_view base = base_name(name);
  // A base as long as the array is refused too, since the terminator needs the last byte.
  if (!is_vhdl_identifier(base) || base.size() >= sizeof pins.package) {
    // `base` is a view into the path and does not end at a terminator, so the message needs a
    // copy, cut to fit if it is long.
    char text[CONSTANT_SIZE];
    const std::size_t length = base.copy(text, sizeof text - 1);
    text[length] = '\0';
    return report_error(about_file(path),
                        "'%s' cannot name a VHDL package: \"%s\" is no VHDL identifier.",
                        shown_name(path).text, shown_name(text).text);
  }
  // copy() returns the number of characters copied, which is the place of the terminator.
  pins.package[base.copy(pins.package, sizeof pins.package - 1)] = '\0';
  return 0;
}

// --- Reading the lines that the program writes.

struct scanner {
  // The next character to read, in a line that ends with '\0'. A reader that fails may leave this
  // part way through the line, so after a failure the line is given up or scanned afresh; only
  // `take_word` can be followed by another try.
  const char* at;
};

void skip_white(scanner& s) {
  while (is_white(*s.at)) ++s.at;
}

// Takes `word` (ignoring case) and the blanks after it; a word must not go
// on into further letters.
bool take_word(scanner& s, const char* word) {
  // On a mismatch nothing but blanks has been passed, so a caller can try one word after another
  // from the same place.
  skip_white(s);
  const std::size_t length = std::strlen(word);
  // The view is cut to what is left of the line, so the comparison stays inside it; a shorter rest
  // is simply unequal.
  if (!equal_ignoring_case(std::string_view(s.at, std::min(length, std::strlen(s.at))), word))
    return false;
  // Keeps "std_logic" from matching the start of "std_logic_vector", where an underscore follows.
  // A symbol such as "[" ends in no identifier character, so "[7" is still taken as "[" and a
  // number.
  if (is_identifier_char(word[length - 1]) && is_identifier_char(s.at[length])) return false;
  s.at += length;
  skip_white(s);
  return true;
}

// The same matching serves for symbols; the separate name only tells the reader which is meant.
bool take_symbol(scanner& s, const char* symbol) { return take_word(s, symbol); }

// A decimal, hexadecimal or binary number; false past `limit`.
bool take_number(scanner& s, int base, unsigned long long limit, unsigned long long* value) {
  // Stops at the first character that is no digit of `base` and leaves it for the caller to judge.
  // The caller's limit doubles as a syntax rule: a limit of 0 lets the low end of a range be
  // nothing but 0.
  skip_white(s);
  const char* start = s.at;
  *value = 0;
  for (;; ++s.at) {
    const char c = *s.at;
    // Underscores may group digits, as in 1_000, but not begin the number; so once the position
    // has moved, at least one digit was read.
    if (c == '_' && s.at != start) continue;
    // 99 is above any base in use, so one comparison ends the number both at other characters and
    // at digits too high for the base, such as 2 in binary.
    const int digit = is_digit(c) ? c - '0' : is_hex_digit(c) ? hex_value(c) : 99;
    if (digit >= base) break;
    *value = *value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Tested after each digit, before the next multiplication. With the largest limit used, 2^56 -
    // 1, a hexadecimal step gives at most 2^60 - 1, so the value cannot wrap round.
    if (*value > limit) return false;
  }
  skip_white(s);
  return s.at != start;
}

// Copies the name in upper case, so that alu_mc_add and ALU_MC_ADD are one constant to the exact
// comparisons in `place_pins`. `constant` must have room for CONSTANT_SIZE characters.
bool take_constant(scanner& s, codes_language language, char* constant) {
  skip_white(s);
  std::size_t length = 0;
  if (!is_letter(*s.at) && *s.at != '_') return false;
  // A "$" ends a VHDL name, and the line is then refused because the symbol due next is not found.
  for (; is_identifier_char(*s.at) && (language == codes_language::verilog || *s.at != '$');
       ++s.at) {
    // A name that is too long is refused, not cut, since two long names could be cut to the same
    // one.
    if (length == CONSTANT_SIZE - 1) return false;
    constant[length++] = to_upper(*s.at);
  }
  constant[length] = '\0';
  skip_white(s);
  return true;
}

// The end of a code line: nothing, or a comment.
bool at_line_end(scanner& s, const char* comment) {
  // Both comment marks, "//" and "--", are two characters long, hence the fixed length.
  skip_white(s);
  return *s.at == '\0' || std::strncmp(s.at, comment, 2) == 0;
}

// "localparam [W-1:0] NAME = W'dC;", the range left out for one bit; the
// code may also be written in hexadecimal ('h) or binary ('b).
bool read_verilog_code(scanner& s, pinned_code& pin, unsigned long long* code) {
  // Takes the widths for their form only and drops them; `append_code` works out the width anew.
  // From "localparam [2:0] ALU_MC_ADD = 3'd5;" it keeps the constant ALU_MC_ADD and the code 5.
  unsigned long long number;
  if (!take_word(s, "localparam")) return false;
  // Without a "[" the whole condition is false and reading goes on at the name; with one, the rest
  // of the range must follow.
  if (take_symbol(s, "[") && !(take_number(s, 10, 64, &number) && take_symbol(s, ":") &&
                               take_number(s, 10, 0, &number) && take_symbol(s, "]")))
    return false;
  if (!take_constant(s, codes_language::verilog, pin.constant) || !take_symbol(s, "="))
    return false;
  // The width before the quote may be left out, so 'd5 reads like 3'd5.
  if (is_digit(*s.at) && !take_number(s, 10, 64, &number)) return false;
  if (*s.at++ != '\'') return false;
  const char base = to_lower(*s.at++);
  // Any other base letter gives 0, and so does a line that ends at the quote. The test of `radix`
  // must stay first below: the scanner may by then be past the terminator, and must not be read
  // again.
  const int radix = base == 'd' ? 10 : base == 'h' ? 16 : base == 'b' ? 2 : 0;
  // The limit lies far above CODE_MAX, so that a code which is merely too high reaches
  // `read_code_line` and gets a message that names it.
  if (radix == 0 || !take_number(s, radix, ~0ull >> 8, code)) return false;
  return take_symbol(s, ";") && at_line_end(s, "//");
}

// "constant NAME : std_logic_vector(W-1 downto 0) := "bits";", or
// "std_logic := 'b'" for one bit.
bool read_vhdl_code(scanner& s, pinned_code& pin, unsigned long long* code) {
  // As in Verilog, the range is read for its form only. The bits "101" build the code as 1, 2, 5.
  unsigned long long number;
  if (!take_word(s, "constant") || !take_constant(s, codes_language::vhdl, pin.constant) ||
      !take_symbol(s, ":"))
    return false;
  char quote = '\'';
  // The type decides the quote that must stand on both sides of the bits: double for a vector,
  // single for one bit.
  if (take_word(s, "std_logic_vector")) {
    if (!take_symbol(s, "(") || !take_number(s, 10, 64, &number) || !take_word(s, "downto") ||
        !take_number(s, 10, 0, &number) || !take_symbol(s, ")"))
      return false;
    quote = '"';
  } else if (!take_word(s, "std_logic")) {
    return false;
  }
  if (!take_symbol(s, ":=") || *s.at++ != quote) return false;
  const char* bits = s.at;
  *code = 0;
  // Once the code passes the bound it stops growing, though the bits are still read to their end.
  // It cannot wrap round to a small number, and `read_code_line` refuses it as too high.
  for (; *s.at == '0' || *s.at == '1'; ++s.at)
    if (*code <= ~0ull >> 8) *code = *code * 2 + static_cast<unsigned>(*s.at - '0');
  if (s.at == bits || *s.at++ != quote) return false;
  return take_symbol(s, ";") && at_line_end(s, "--");
}

// The package's own lines: its library, use, start and end.
bool is_vhdl_frame_line(const char* line) {
  // Uses a scanner of its own, so that a line which turns out to be no frame line can still be
  // read as a code from its start.
  scanner s = {line};
  if (take_word(s, "library"))
    return take_word(s, "ieee") && take_symbol(s, ";") && at_line_end(s, "--");
  if (take_word(s, "use"))
    return take_word(s, "ieee.std_logic_1164.all") && take_symbol(s, ";") && at_line_end(s, "--");
  // Read and dropped: the package is written under the name taken from the path, whatever name
  // stands here.
  char name[CONSTANT_SIZE];
  if (take_word(s, "package"))
    return take_constant(s, codes_language::vhdl, name) && take_word(s, "is") &&
           at_line_end(s, "--");
  if (!take_word(s, "end")) return false;
  // The result is ignored because the word is optional: "end;", "end NAME;" and "end package
  // NAME;" all pass.
  take_word(s, "package");
  if (!take_symbol(s, ";")) {
    if (!take_constant(s, codes_language::vhdl, name) || !take_symbol(s, ";")) return false;
  }
  return at_line_end(s, "--");
}

int report_line_of_file(const code_pins& pins, int line) {
  return report_error(at_line_of_file_as_subject(pins.pinned.path, line), "is no code line of %s.",
                      PROGRAM_NAME);
}

// One line of the file: a code, a comment, a blank line or (VHDL) a line
// of the package's frame.
int read_code_line(code_pins& pins, const char* line, int line_number) {
  const char* comment = pins.language == codes_language::vhdl ? "--" : "//";
  scanner s = {line};
  if (at_line_end(s, comment)) return 0;
  if (pins.language == codes_language::vhdl && is_vhdl_frame_line(line)) return 0;
  pinned_code& pin = pins.pinned.pins[pins.pinned.count];
  unsigned long long code;
  const bool read = pins.language == codes_language::vhdl ? read_vhdl_code(s, pin, &code)
                                                          : read_verilog_code(s, pin, &code);
  if (!read) return report_line_of_file(pins, line_number);
  if (code > CODE_MAX)
    return report_error(at_line_of_file(pins.pinned.path, line_number),
                        "the code %llu of %s is above %d.", code, pin.constant, CODE_MAX);
  if (pins.pinned.count == PINS_MAX)
    return report_error(at_line_of_file(pins.pinned.path, line_number),
                        "more than %d codes; a table has at most %d fields of %d values.", PINS_MAX,
                        MAXFIELDS, MAXCELLS);
  pin.code = static_cast<int>(code);
  pin.line = line_number;
  pin.field = -1;
  ++pins.pinned.count;
  return 0;
}

int read_code_lines(std::FILE* file, code_pins& pins) {
  start_reading(pins.reader, file);
  for (int line_number = 1;; ++line_number) {
    const line_read read = read_line(pins.reader, pins.line, CODES_LINE_SIZE - 1, line_ends::any);
    if (read.length == 0 && !read.ended) break;
    pins.line[read.length] = '\0';
    if (read.more || std::memchr(pins.line, '\0', read.length) != nullptr)
      return report_line_of_file(pins, line_number);
    const char* line = pins.line;
    if (line_number == 1 && std::strncmp(line, BYTE_ORDER_MARK, BYTE_ORDER_MARK_LENGTH) == 0) {
      pins.byte_order_mark = true;
      line += BYTE_ORDER_MARK_LENGTH;
    }
    if (read_code_line(pins, line, line_number) != 0) return 1;
  }
  if (std::ferror(file)) return report_read_failure(pins.pinned.path, pins.reader.error);
  return 0;
}

// --- The constants of the catalogue.

std::string_view pinned_value(const pinned_code& pin) {
  // Good only after `place_pins` has set `value_at`. The view is the tail of `constant`, so its
  // data() ends at a terminator and can be printed with %s.
  return std::string_view(pin.constant + pin.value_at);
}

// The field of the table whose name (the longest, where two would do)
// starts the constant, followed by _MC_ and a value; -1 when none does.
int field_of_constant(const microcode_table& table, int field_count, const char* constant,
                      std::size_t* value_at) {
  // With fields ALU and ALU_MC_X, the constant ALU_MC_X_MC_1 could be value X_MC_1 of the first or
  // value 1 of the second. The longer name wins, and the value starts at 8 + 4 = 12.
  int found = -1;
  std::size_t found_length = 0;
  const std::string_view name(constant);
  for (int p = 0; p < field_count; ++p) {
    const std::string_view field(field_name(table, p));
    // More than four characters must follow the field's name, so "ALU_MC_" with no value after it
    // names no field.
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
  // Where the message points; `text` gives the same place in words, for use inside the message.
  message_place place;
  char text[MESSAGE_SIZE + 32];  // "line N" or "line N of 'FILE'"
};

// 0 when no pin has this field and code.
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
    if (!is_letter(name[0]) || !fits_vhdl_name(name))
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

// --- Writing the file.

KIT_PRINTF_FORMAT(2, 3) void append(code_pins& pins, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // `text_length` stays at or below CODES_TEXT_SIZE - 1, so there is room for at least the
  // terminator and `room - 1` below cannot wrap round.
  const std::size_t room = CODES_TEXT_SIZE - pins.text_length;
  const int wanted = std::vsnprintf(pins.text + pins.text_length, room, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length that the whole text wanted, even where it was cut, so only what
  // fitted is counted; a negative result adds nothing.
  if (wanted > 0) pins.text_length += std::min(static_cast<std::size_t>(wanted), room - 1);
}

// The next run reads these lines back: the comments are skipped, and the VHDL lines must keep a
// form that `is_vhdl_frame_line` accepts.
void append_heading(code_pins& pins, const microcode_table& table) {
  const char* mark = pins.language == codes_language::vhdl ? "--" : "//";
  append(pins, "%s Codes of the control fields of %s, written by %s.\n", mark,
         shown_name(table.path).text, PROGRAM_NAME);
  append(pins, "%s Every value keeps its code here from run to run: a code edited here is\n", mark);
  append(pins, "%s pinned, and a value new to the table gets the lowest code still free.\n", mark);
  if (pins.language == codes_language::vhdl)
    append(pins, "\nlibrary ieee;\nuse ieee.std_logic_1164.all;\n\npackage %s is\n", pins.package);
}

// Writes the forms that `read_verilog_code` and `read_vhdl_code` take. At a width of 3, code 5
// becomes "[2:0] ... = 3'd5;" in Verilog.
void append_code(code_pins& pins, const char* field, const field_values& values, int code) {
  // The width comes from the field's count of values, so all its constants share it; when the
  // field grows, the width may change but the codes do not.
  const int width = field_width(values.value_count);
  const char* value = values.values[code].data();
  if (pins.language == codes_language::verilog) {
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
  // A pinned value that the table has dropped is still written, which keeps its code reserved. The
  // reader skips the remark as a comment.
  if (!values.in_table[code])
    append(pins, " %s not used in the table", pins.language == codes_language::vhdl ? "--" : "//");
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
  if (pins.language == codes_language::vhdl) append(pins, "\nend package %s;\n", pins.package);
}

// Whether the file holds the new text line for line, its line ends LF or
// CR LF (as a text file is written on Windows).
bool holds_text(std::FILE* file, code_pins& pins) {
  // Compares through the reader's line buffer and leaves `pins.text` as it is, since the text is
  // still needed if the file must be replaced.
  start_reading(pins.reader, file);
  std::string_view text(pins.text, pins.text_length);
  for (;;) {
    line_read read = read_line(pins.reader, pins.line, CODES_LINE_SIZE, line_ends::line_feed);
    // At the end of the file the new text must be used up too; otherwise the file is only its
    // beginning. A read error counts as a difference.
    if (read.length == 0 && !read.ended) return text.empty() && !std::ferror(file);
    if (read.length > 0 && pins.line[read.length - 1] == '\r') --read.length;
    const std::size_t line_end = text.find('\n');
    // Every line of the new text ends in a line feed, so a last line without one differs, as does
    // a line longer than the buffer.
    if (read.more || !read.ended || line_end == std::string_view::npos ||
        text.substr(0, line_end) != std::string_view(pins.line, read.length))
      return false;
    text.remove_prefix(line_end + 1);
  }
}

bool file_holds_text(code_pins& pins) {
  std::FILE* file = read_locked(pins.file);
  if (file == nullptr) return false;
  const bool same = holds_text(file, pins);
  std::fclose(file);
  return same;
}

int replace_codes_file(code_pins& pins) {
  if (open_staging(pins.file) != 0) return 1;
  std::fwrite(pins.text, 1, pins.text_length, pins.file.staging.stream);
  return commit_replacement(pins.file);
}

int report_unopened(const char* path, int error_number) {
  return report_open_failure(path, error_number, OPEN_FAILURE, shown_name(path).text);
}

int report_no_regular_file(const char* path) {
  return report_error(about_file(path), "'%s' is no regular file; --codes needs one.",
                      shown_name(path).text);
}

// A codes file that is also standard output, the table or the notice file
// would be read as one and written as the other.
int check_apart_from_the_run(const char* path, const char* table_path, const char* notice_path) {
  if (names_standard_output(path))
    return report_error(about_file(path), "the codes file '%s' is standard output.",
                        shown_name(path).text);
  if (table_path != nullptr && same_regular_file(path, table_path))
    return report_error(about_file(path), "the codes file '%s' is the table '%s'.",
                        shown_name(path).text, shown_name(table_path).text);
  if (notice_path != nullptr && same_regular_file(path, notice_path))
    return report_error(about_file(path), "the codes file '%s' is the notice file '%s'.",
                        shown_name(path).text, shown_name(notice_path).text);
  return 0;
}

}  // namespace

int read_codes(const char* path, const char* table_path, const char* notice_path, code_pins& pins) {
  pins.pinned.path = path;
  pins.pinned.count = 0;
  pins.existed = false;
  pins.byte_order_mark = false;
  plan_replacement(path, CODES_ROLE, pins.file);
  if (take_language(path, pins) != 0) return 1;
  const path_facts& facts = pins.file.start_facts;
  if (facts.kind == path_kind::descriptor && facts.descriptor < 0)
    return report_unopened(path, EBADF);
  if (facts.kind != path_kind::regular && facts.kind != path_kind::missing)
    return report_no_regular_file(path);
  if (check_apart_from_the_run(path, table_path, notice_path) != 0) return 1;
  if (!open_and_lock_existing(pins.file, path)) {
    if (errno == ENOENT) return 0;  // a new file
    return report_unopened(path, errno);
  }
  // What was looked at may have been swapped for a device before it was opened.
  if (!locked_file_is_regular(pins.file.lock)) return report_no_regular_file(path);
  pins.existed = true;
  std::FILE* file = read_locked(pins.file);
  if (file == nullptr) return report_unopened(path, errno);
  const int result = read_code_lines(file, pins);
  std::fclose(file);
  return result;
}

void release_codes(code_pins& pins) { discard_replacement(pins.file); }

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
  // Only VHDL has these further rules: a "$" or a doubled underscore is allowed in a Verilog
  // identifier.
  if (pins.language == codes_language::vhdl && check_vhdl_names(table, catalogue, pins) != 0)
    return 1;
  // Each pair is tried in both orders, because `check_constant_pair` only looks for the second
  // name as a longer form of the first.
  for (int p = 0; p < catalogue.field_count; ++p)
    for (int q = 0; q < catalogue.field_count; ++q)
      if (p != q && check_constant_pair(table, catalogue, pins, p, q) != 0) return 1;
  return 0;
}

// Expects a catalogue that `check_constants` has passed, for the names are written here without
// another look.
int write_codes(const microcode_table& table, const field_catalogue& catalogue, code_pins& pins) {
  render_codes(table, catalogue, pins);
  if (pins.existed && file_holds_text(pins)) return 0;  // no new time stamp for make
  return replace_codes_file(pins);
}

void warn_about_codes(const microcode_table& table, const field_catalogue& catalogue,
                      const code_pins& pins) {
  if (!pins.existed) return;
  for (int p = 0; p < catalogue.field_count; ++p) {
    const field_values& field = catalogue.fields[p];
    for (int code = 0; code < field.value_count; ++code)
      if (field.in_table[code] && !field.pinned[code])
        report_warning(nullptr, at_row(table, field.first_row[code]),
                       "value %s of field %s is new to '%s'; it gets code %d.",
                       field.values[code].data(), field_name(table, p),
                       shown_name(pins.pinned.path).text, code);
  }
  for (int i = 0; i < pins.pinned.count; ++i) {
    const pinned_code& pin = pins.pinned.pins[i];
    if (catalogue.fields[pin.field].in_table[pin.code]) continue;
    report_warning(nullptr, about_file(pins.pinned.path, pin.line),
                   "value %s of field %s in '%s' is not used in the table.",
                   pinned_value(pin).data(), field_name(table, pin.field),
                   shown_name(pins.pinned.path).text);
  }
}
