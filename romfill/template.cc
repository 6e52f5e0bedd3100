#include "romfill/template.h"

#include "common/line_reader.h"
#include "common/message.h"
#include "common/text.h"
#include "romfill/directives.h"
#include "romfill/image_format.h"
#include "romfill/rom_table.h"
#include "romfill/template_warnings.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr const char* WORD_DELIMITERS = " \t\n\r";

// The next word at `cursor`, which is moved past it; empty at the end.
std::string_view next_word(const char*& cursor) {
  cursor += std::strspn(cursor, WORD_DELIMITERS);
  std::size_t length = std::strcspn(cursor, WORD_DELIMITERS);
  std::string_view word(cursor, length);
  cursor += length;
  return word;
}

// The decimal value of a word as atoi reads it (white space, a sign and
// digits; 0 without digits), held to the range of int. The word is read on
// its own: white space that is no delimiter (a vertical tab) may start it,
// and atoi must not go on past it into the next word.
// `more`: the word goes on after its digits ("9.5", "16bits").
int decimal_value(std::string_view word, bool* more) {
  char text[TEMPLATE_LINE_SIZE];  // a word is part of a line piece
  word.copy(text, word.size());
  text[word.size()] = '\0';
  const char* end;
  int value = static_cast<int>(decimal_prefix(text, INT_MAX, &end));
  *more = end != text && *end != '\0';
  return value;
}

int report_missing_value(const char* template_path, const char* directive, int line_number) {
  return report_error(about_file(template_path, line_number), "%s without a value in line %d.",
                      directive, line_number);
}

int report_write_failure(const char* output_path) {
  return report_error(about_file(output_path), "Can't write '%s'.", shown_name(output_path).text);
}

// Of a line, its first LOOKED_AT bytes are read at once, with room for the
// CR of a CR LF and one byte more, so that a line of LOOKED_AT characters is
// whole and a longer one is seen to be longer.
constexpr std::size_t LOOKED_AT = TEMPLATE_LINE_SIZE - 1;
constexpr std::size_t START_SIZE = LOOKED_AT + 2;

// The line the pass is at: its start as read, and what is looked at of it.
struct current_line {
  char start[START_SIZE];
  std::size_t skipped;            // a byte-order mark at its start, already copied
  std::size_t length;             // of its text in `start`, without the line feed
  bool tail_waiting;              // the line goes on in the reader
  bool long_line;                 // longer than LOOKED_AT bytes: copied whole, untrimmed
  bool written;                   // the line went to the output
  char head[TEMPLATE_LINE_SIZE];  // the looked-at bytes, trimmed: a short line as written
};

struct template_pass {
  template_input& input;
  std::FILE* out;
  const char* template_path;
  const char* output_path;
  rom_settings settings;  // as the directives so far set them
  bool inside_region;
  int region_line;        // where the open region started
  int misspelt_end_line;  // a line in the open region that resembles --end_of_rom, or 0
  char misspelt_end[TEMPLATE_LINE_SIZE];  // its first word
  int line_number;
  bool after_carriage_return;  // in line 1, the last byte looked at was a CR
  current_line line;
};

int report_bare_carriage_returns(const template_pass& pass) {
  return report_error(about_file(pass.template_path),
                      "'%s' has line ends of bare CRs; save it with LF or CR LF line ends.",
                      shown_name(pass.template_path).text);
}

// Bytes of the current line: no zero byte anywhere, and in line 1, no
// carriage return that is not followed by a line feed; the first fault in
// the line is the one named.
int check_bytes(template_pass& pass, const char* bytes, std::size_t length) {
  const char* zero = static_cast<const char*>(std::memchr(bytes, '\0', length));
  if (pass.line_number == 1) {
    for (const char* at = bytes; at != bytes + length && at != zero; ++at) {
      if (pass.after_carriage_return) return report_bare_carriage_returns(pass);
      pass.after_carriage_return = *at == '\r';
    }
  }
  if (zero == nullptr) return 0;
  return report_error(at_line(pass.template_path, pass.line_number),
                      "'%s' holds a zero byte; it is no text template.",
                      shown_name(pass.template_path).text);
}

// The end of the current line, at a line feed or at the end of the input,
// where a carriage return just before it is bare in line 1.
int end_line(template_pass& pass, bool line_feed) {
  bool bare = pass.line_number == 1 && pass.after_carriage_return && !line_feed;
  pass.after_carriage_return = false;
  return bare ? report_bare_carriage_returns(pass) : 0;
}

// Reads the rest of a long line from the template and checks it; writes it
// when `write`, without a carriage return right before the line end.
// `held_return`: such a return, held back from the text written before.
int pass_tail(template_pass& pass, bool write, bool held_return) {
  pass.line.tail_waiting = false;
  for (;;) {
    const char* part;
    bool line_feed;
    std::size_t length = read_line_part(pass.input.reader, &part, &line_feed);
    if (check_bytes(pass, part, length) != 0) return 1;
    if (write && length != 0) {
      if (held_return) std::fputc('\r', pass.out);
      held_return = part[length - 1] == '\r';
      std::fwrite(part, 1, length - (held_return ? 1 : 0), pass.out);
    }
    if (line_feed || length == 0) return end_line(pass, line_feed);
  }
}

// Writes the current line and a line feed: a short one trimmed, a long one
// whole as it stands.
int write_current_line(template_pass& pass) {
  pass.line.written = true;
  if (!pass.line.long_line) {
    std::fputs(pass.line.head, pass.out);
  } else {
    const char* text = pass.line.start + pass.line.skipped;
    std::size_t length = pass.line.length - pass.line.skipped;
    bool held_return = text[length - 1] == '\r';
    std::fwrite(text, 1, length - (held_return ? 1 : 0), pass.out);
    if (pass.line.tail_waiting && pass_tail(pass, true, held_return) != 0) return 1;
  }
  if (std::fputc('\n', pass.out) == EOF || std::ferror(pass.out))
    return report_write_failure(pass.output_path);
  return 0;
}

// Keeps a misspelt directive for its warning, the first one that resembles
// a start for a template that has none, and, the first time one in an open
// region resembles its end, for the error that the region never ends.
void note_misspelling(template_pass& pass, std::string_view word, const char* directive) {
  template_input& input = pass.input;
  const bool start = std::strcmp(directive, "--start_of_rom") == 0;
  if (start && input.misspelt_start_line == 0) {
    input.misspelt_start_line = pass.line_number;
    word.copy(input.misspelt_start, word.size());
    input.misspelt_start[word.size()] = '\0';
  }
  if (pass.inside_region && pass.misspelt_end_line == 0 &&
      std::strcmp(directive, "--end_of_rom") == 0) {
    pass.misspelt_end_line = pass.line_number;
    word.copy(pass.misspelt_end, word.size());
    pass.misspelt_end[word.size()] = '\0';
  }
  char text[TEMPLATE_LINE_SIZE];
  word.copy(text, word.size());
  text[word.size()] = '\0';
  add_warning(input, pass.line_number, false, "'%s' is not a directive; did you mean %s?",
              shown_name(text).text, directive);
}

// A start in an open region: its end is missing, and the designer's lines
// between the two regions would be lost.
int report_start_inside_region(const template_pass& pass) {
  const message_place place = about_file(pass.template_path, pass.line_number);
  if (pass.misspelt_end_line != 0)
    return report_error(
        place,
        "--start_of_rom in line %d is inside the region opened in line %d (its --end_of_rom is "
        "missing) (line %d has '%s').",
        pass.line_number, pass.region_line, pass.misspelt_end_line,
        shown_name(pass.misspelt_end).text);
  return report_error(
      place,
      "--start_of_rom in line %d is inside the region opened in line %d (its --end_of_rom is "
      "missing).",
      pass.line_number, pass.region_line);
}

// An image whose last word the region had to pad, or that held nothing.
void note_partial_word(template_pass& pass) {
  const std::uint64_t bytes = pass.input.image.bytes;
  const int word_bytes = pass.settings.data_bits / 8;
  if (bytes == 0) pass.input.image_empty = true;
  if (bytes % static_cast<std::uint64_t>(word_bytes) == 0) return;
  add_warning(pass.input, pass.line_number, false,
              "'%s' has %llu byte%s, not a whole number of %d-byte words; the last word is padded "
              "with zeros.",
              shown_name(pass.input.image.path).text, static_cast<unsigned long long>(bytes),
              bytes == 1 ? "" : "s", word_bytes);
}

// Writes the start line and a ROM table indented as the line is.
int start_region(template_pass& pass) {
  if (pass.inside_region) return report_start_inside_region(pass);
  drop_warnings_after_last_region(pass.input);
  pass.region_line = pass.line_number;
  pass.misspelt_end_line = 0;
  pass.inside_region = true;
  pass.input.has_region = true;
  if (write_current_line(pass) != 0) return 1;
  char indentation[TEMPLATE_LINE_SIZE];
  std::size_t length = 0;
  while (is_white(pass.line.head[length])) ++length;
  std::memcpy(indentation, pass.line.head, length);
  indentation[length] = '\0';
  if (emit_rom_table(pass.input.image, pass.settings,
                     about_file(pass.template_path, pass.line_number), pass.out, indentation) != 0)
    return 1;
  note_partial_word(pass);
  return 0;
}

// A directive that takes the next word: --addrbits, --databits, --varname.
int apply_value_directive(template_pass& pass, std::string_view directive, const char* rest) {
  rom_settings& settings = pass.settings;
  std::string_view value = next_word(rest);
  if (equal_ignoring_case(directive, "--varname")) {
    if (value.empty())
      return report_missing_value(pass.template_path, "--varname", pass.line_number);
    if (value.size() >= SIGNAL_NAME_SIZE)
      return report_error(about_file(pass.template_path, pass.line_number),
                          "signal name longer than %d characters in line %d.", SIGNAL_NAME_SIZE - 1,
                          pass.line_number);
    value.copy(settings.signal_name, value.size());
    settings.signal_name[value.size()] = '\0';
    return 0;
  }
  const char* name = equal_ignoring_case(directive, "--addrbits") ? "--addrbits" : "--databits";
  if (value.empty()) return report_missing_value(pass.template_path, name, pass.line_number);
  bool more;
  int bits = decimal_value(value, &more);
  (name[2] == 'a' ? settings.address_bits : settings.data_bits) = bits;
  if (more) {
    char text[TEMPLATE_LINE_SIZE];
    value.copy(text, value.size());
    text[value.size()] = '\0';
    add_warning(pass.input, pass.line_number, false, "%s \"%s\" is read as %d.", name,
                shown_name(text).text, bits);
  }
  return 0;
}

// A setting after the last region: no region reads it, unless one follows.
void note_setting_after_region(template_pass& pass, const char* directive) {
  if (pass.inside_region || !pass.input.has_region) return;
  add_warning(pass.input, pass.line_number, true, "%s after the last region changes nothing.",
              directive);
}

// Obeys the current line's directive, if its first word is one.
int obey_directive(template_pass& pass) {
  const char* rest = pass.line.head;
  std::string_view word = next_word(rest);
  if (const char* directive = resembled_directive(word)) note_misspelling(pass, word, directive);
  const char* directive = directive_named(word);
  if (directive == nullptr) return 0;
  const bool marker =
      equal_ignoring_case(word, "--start_of_rom") || equal_ignoring_case(word, "--end_of_rom");
  if (!marker) note_setting_after_region(pass, directive);
  if (equal_ignoring_case(word, "--addrbits") || equal_ignoring_case(word, "--databits") ||
      equal_ignoring_case(word, "--varname"))
    return apply_value_directive(pass, word, rest);
  if (equal_ignoring_case(word, "--big-endian")) pass.settings.big_endian = true;
  if (equal_ignoring_case(word, "--little-endian")) pass.settings.big_endian = false;
  if (equal_ignoring_case(word, "--start_of_rom")) return start_region(pass);
  if (equal_ignoring_case(word, "--end_of_rom")) pass.inside_region = false;
  return 0;
}

// A UTF-8 byte-order mark at the start of the template is copied as it is
// and does not hide a directive on the first line.
// Returns the length of the mark at the start of `line`, 0 without one.
std::size_t copy_byte_order_mark(const char* line, std::size_t length, std::FILE* out) {
  constexpr char MARK[] = "\xEF\xBB\xBF";
  constexpr std::size_t MARK_LENGTH = sizeof MARK - 1;
  if (length < MARK_LENGTH || std::memcmp(line, MARK, MARK_LENGTH) != 0) return 0;
  std::fwrite(MARK, 1, MARK_LENGTH, out);
  return MARK_LENGTH;
}

// Takes the start of the next line, read into pass.line.start: what of it is
// text, whether it is long, and what is looked at for a directive. Returns 1
// after a message when the template is no text.
int take_line_start(template_pass& pass, const line_read& read) {
  pass.line.length = read.length;
  pass.line.tail_waiting = read.more;
  std::size_t text = pass.line.length;  // without the CR of a CR LF
  if (!read.more && text != 0 && pass.line.start[text - 1] == '\r') --text;
  pass.line.long_line = read.more || text > LOOKED_AT;
  pass.line.written = false;
  if (pass.line_number == 1 && is_utf16(pass.line.start, text))
    return report_error(about_file(pass.template_path), "'%s' is UTF-16 text; save it as UTF-8.",
                        shown_name(pass.template_path).text);
  if (check_bytes(pass, pass.line.start, pass.line.length) != 0) return 1;
  if (!read.more && end_line(pass, read.ended) != 0) return 1;
  pass.line.skipped =
      pass.line_number == 1 ? copy_byte_order_mark(pass.line.start, text, pass.out) : 0;
  std::size_t looked_at = text - pass.line.skipped;
  if (looked_at > LOOKED_AT) looked_at = LOOKED_AT;
  std::memcpy(pass.line.head, pass.line.start + pass.line.skipped, looked_at);
  pass.line.head[looked_at] = '\0';
  trim_trailing(pass.line.head);
  return 0;
}

// One line of the template: obeyed, and copied unless it lies in a region.
int process_line(template_pass& pass, const line_read& read) {
  if (take_line_start(pass, read) != 0 || obey_directive(pass) != 0) return 1;
  if (!pass.line.written && !pass.inside_region && write_current_line(pass) != 0) return 1;
  if (pass.line.tail_waiting && pass_tail(pass, false, false) != 0) return 1;
  ++pass.line_number;
  return 0;
}

int report_open_region(const template_pass& pass) {
  if (pass.misspelt_end_line != 0)
    return report_error(
        about_file(pass.template_path, pass.region_line),
        "--start_of_rom in line %d has no --end_of_rom after it (line %d has '%s').",
        pass.region_line, pass.misspelt_end_line, shown_name(pass.misspelt_end).text);
  return report_error(about_file(pass.template_path, pass.region_line),
                      "--start_of_rom in line %d has no --end_of_rom after it.", pass.region_line);
}

}  // namespace

int fill_template(template_input& input, const char* rom_path, std::FILE* template_file,
                  const char* template_path, std::FILE* out, const char* output_path) {
  start_rom_image(input.image, rom_path, input.source_date);
  if (input.image.opened != nullptr && check_raw_image(input.image.opened, rom_path) != 0) {
    release_rom_image(input.image);
    return 1;
  }
  input.has_region = false;
  input.warning_count = 0;
  input.image_empty = false;
  input.misspelt_start_line = 0;
  template_pass pass = {input, out, template_path, output_path, initial_rom_settings(), false, 0, 0,
                        "",    1,   false,         {}};
  line_reader& reader = input.reader;
  start_reading(reader, template_file);
  int result = 0;
  for (;;) {
    line_read read = read_line(reader, pass.line.start, START_SIZE, line_ends::line_feed);
    if (read.length == 0 && !read.ended) break;
    if (process_line(pass, read) != 0) {
      result = 1;
      break;
    }
  }
  if (result == 0) result = report_unopened_image(input.image);  // needed by no region
  release_rom_image(input.image);
  if (result != 0) return 1;
  if (std::ferror(template_file)) return report_read_failure(template_path, reader.error);
  if (pass.inside_region) return report_open_region(pass);
  return 0;
}

int check_something_to_fill(const template_input& input, const char* template_path) {
  if (input.has_region) return 0;
  if (input.misspelt_start_line != 0)
    return report_error(about_file(template_path),
                        "'%s' has no --start_of_rom line; nothing to fill (line %d has '%s').",
                        shown_name(template_path).text, input.misspelt_start_line,
                        shown_name(input.misspelt_start).text);
  return report_error(about_file(template_path),
                      "'%s' has no --start_of_rom line; nothing to fill.",
                      shown_name(template_path).text);
}
