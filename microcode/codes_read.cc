#include "common/ascii.h"
#include "common/files.h"
#include "common/message.h"
#include "common/replacement.h"
#include "microcode/codes.h"
#include "microcode/vhdl_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr int CODE_MAX = MAXCELLS - 1;
constexpr const char* OPEN_FAILURE = "Error:  Can't open '%s'.";
// A codes file made by another run meanwhile holds codes this run did not
// read, so it is never renamed over.
constexpr replacement_role CODES_ROLE = {".kelbro-codes-", ".kelbro-codes-old-", OPEN_FAILURE,
                                         true};

// The name without its folders and its suffix.
std::string_view base_name(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path.substr(0, path.rfind('.'));
}

int take_language(const char* path, code_pins& pins) {
  const std::string_view name(path);
  if (has_suffix(name, ".vhd") || has_suffix(name, ".vhdl")) {
    pins.language = hdl_language::vhdl;
  } else if (has_suffix(name, ".vh") || has_suffix(name, ".svh") || has_suffix(name, ".v")) {
    pins.language = hdl_language::verilog;
    return 0;
  } else {
    return report_error(about_file(path),
                        "'%s' wants a name ending in .vh, .svh, .v, .vhd or .vhdl.",
                        shown_name(path).text);
  }
  const std::string_view base = base_name(name);
  if (!is_vhdl_identifier(base) || is_vhdl93_reserved(base) || base.size() >= sizeof pins.package) {
    char text[CONSTANT_SIZE];
    const std::size_t length = base.copy(text, sizeof text - 1);
    text[length] = '\0';
    return report_error(about_file(path),
                        "'%s' cannot name a VHDL package: \"%s\" is no VHDL identifier.",
                        shown_name(path).text, shown_name(text).text);
  }
  pins.package[base.copy(pins.package, sizeof pins.package - 1)] = '\0';
  return 0;
}

// --- Reading the lines that the program writes.

struct scanner {
  const char* at;
};

void skip_white(scanner& s) {
  while (is_white(*s.at)) ++s.at;
}

// Takes `word` (ignoring case) and the blanks after it; a word must not go
// on into further letters.
bool take_word(scanner& s, const char* word) {
  skip_white(s);
  const std::size_t length = std::strlen(word);
  if (!equal_ignoring_case(std::string_view(s.at, std::min(length, std::strlen(s.at))), word))
    return false;
  if (is_identifier_char(word[length - 1]) && is_identifier_char(s.at[length])) return false;
  s.at += length;
  skip_white(s);
  return true;
}

bool take_symbol(scanner& s, const char* symbol) { return take_word(s, symbol); }

// A decimal, hexadecimal or binary number; false past `limit`.
bool take_number(scanner& s, int base, unsigned long long limit, unsigned long long* value) {
  skip_white(s);
  const char* start = s.at;
  *value = 0;
  for (;; ++s.at) {
    const char c = *s.at;
    if (c == '_' && s.at != start) continue;
    const int digit = is_digit(c) ? c - '0' : is_hex_digit(c) ? hex_value(c) : 99;
    if (digit >= base) break;
    *value = *value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (*value > limit) return false;
  }
  skip_white(s);
  return s.at != start;
}

bool take_constant(scanner& s, hdl_language language, char* constant) {
  skip_white(s);
  std::size_t length = 0;
  if (!is_letter(*s.at) && *s.at != '_') return false;
  for (; is_identifier_char(*s.at) && (language == hdl_language::verilog || *s.at != '$'); ++s.at) {
    if (length == CONSTANT_SIZE - 1) return false;
    constant[length++] = to_upper(*s.at);
  }
  constant[length] = '\0';
  skip_white(s);
  return true;
}

// The end of a code line: nothing, or a comment.
bool at_line_end(scanner& s, const char* comment) {
  skip_white(s);
  return *s.at == '\0' || std::strncmp(s.at, comment, 2) == 0;
}

// "localparam [W-1:0] NAME = W'dC;", the range left out for one bit; the
// code may also be written in hexadecimal ('h) or binary ('b).
bool read_verilog_code(scanner& s, pinned_code& pin, unsigned long long* code) {
  unsigned long long number;
  if (!take_word(s, "localparam")) return false;
  if (take_symbol(s, "[") && !(take_number(s, 10, 64, &number) && take_symbol(s, ":") &&
                               take_number(s, 10, 0, &number) && take_symbol(s, "]")))
    return false;
  if (!take_constant(s, hdl_language::verilog, pin.constant) || !take_symbol(s, "=")) return false;
  if (is_digit(*s.at) && !take_number(s, 10, 64, &number)) return false;
  if (*s.at++ != '\'') return false;
  const char base = to_lower(*s.at++);
  const int radix = base == 'd' ? 10 : base == 'h' ? 16 : base == 'b' ? 2 : 0;
  if (radix == 0 || !take_number(s, radix, ~0ull >> 8, code)) return false;
  return take_symbol(s, ";") && at_line_end(s, "//");
}

// "constant NAME : std_logic_vector(W-1 downto 0) := "bits";", or
// "std_logic := 'b'" for one bit.
bool read_vhdl_code(scanner& s, pinned_code& pin, unsigned long long* code) {
  unsigned long long number;
  if (!take_word(s, "constant") || !take_constant(s, hdl_language::vhdl, pin.constant) ||
      !take_symbol(s, ":"))
    return false;
  char quote = '\'';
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
  for (; *s.at == '0' || *s.at == '1'; ++s.at)
    if (*code <= ~0ull >> 8) *code = *code * 2 + static_cast<unsigned>(*s.at - '0');
  if (s.at == bits || *s.at++ != quote) return false;
  return take_symbol(s, ";") && at_line_end(s, "--");
}

// The package's own lines: its library, use, start and end.
bool is_vhdl_frame_line(const char* line) {
  scanner s = {line};
  if (take_word(s, "library"))
    return take_word(s, "ieee") && take_symbol(s, ";") && at_line_end(s, "--");
  if (take_word(s, "use"))
    return take_word(s, "ieee.std_logic_1164.all") && take_symbol(s, ";") && at_line_end(s, "--");
  char name[CONSTANT_SIZE];
  if (take_word(s, "package"))
    return take_constant(s, hdl_language::vhdl, name) && take_word(s, "is") && at_line_end(s, "--");
  if (!take_word(s, "end")) return false;
  take_word(s, "package");
  if (!take_symbol(s, ";")) {
    if (!take_constant(s, hdl_language::vhdl, name) || !take_symbol(s, ";")) return false;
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
  const char* comment = comment_mark(pins.language);
  scanner s = {line};
  if (at_line_end(s, comment)) return 0;
  if (pins.language == hdl_language::vhdl && is_vhdl_frame_line(line)) return 0;
  pinned_code& pin = pins.pinned.pins[pins.pinned.count];
  unsigned long long code;
  const bool read = pins.language == hdl_language::vhdl ? read_vhdl_code(s, pin, &code)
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
  const run_file others[] = {{"the table", table_path}, {"the notice file", notice_path}};
  return check_apart_from_run(path, "the codes file", others, std::size(others));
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
