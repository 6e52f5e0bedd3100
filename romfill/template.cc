#include "romfill/template.h"

#include "common/line_reader.h"
#include "common/message.h"
#include "common/text.h"
#include "romfill/rom_table.h"

#include <climits>
#include <cstdlib>
#include <cstring>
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

bool is_keyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (to_lower(word[i]) != keyword[i]) return false;
  return true;
}

// The decimal value of a word as atoi reads it (white space, a sign and
// digits; 0 without digits), held to the range of int. The word is read on
// its own: white space that is no delimiter (a vertical tab) may start it,
// and atoi must not go on past it into the next word.
int decimal_value(std::string_view word) {
  char text[TEMPLATE_LINE_SIZE];  // a word is part of a line piece
  word.copy(text, word.size());
  text[word.size()] = '\0';
  const char* end;
  return static_cast<int>(decimal_prefix(text, INT_MAX, &end));
}

int report_missing_value(const char* directive, int line_number) {
  return report_error("%s without a value in line %d.", directive, line_number);
}

// A directive that takes the next word: --addrbits, --databits, --varname.
int apply_value_directive(rom_settings& settings, std::string_view directive, const char* rest,
                          int line_number) {
  std::string_view value = next_word(rest);
  if (is_keyword(directive, "--varname")) {
    if (value.empty()) return report_missing_value("--varname", line_number);
    if (value.size() >= SIGNAL_NAME_SIZE)
      return report_error("signal name longer than %d characters in line %d.", SIGNAL_NAME_SIZE - 1,
                          line_number);
    value.copy(settings.signal_name, value.size());
    settings.signal_name[value.size()] = '\0';
    return 0;
  }
  bool address = is_keyword(directive, "--addrbits");
  if (value.empty())
    return report_missing_value(address ? "--addrbits" : "--databits", line_number);
  (address ? settings.address_bits : settings.data_bits) = decimal_value(value);
  return 0;
}

int write_line(const char* line, std::FILE* out, const char* output_path) {
  std::size_t length = std::strlen(line);
  if (std::fwrite(line, 1, length, out) == length && std::fputc('\n', out) != EOF) return 0;
  return report_error("Can't write '%s'.", output_path);
}

constexpr const char* DIRECTIVES[] = {"--addrbits",   "--databits",      "--varname",
                                      "--big-endian", "--little-endian", "--start_of_rom",
                                      "--end_of_rom"};

// Whether two words are the same, ignoring case and which of '-' and '_'
// each dash is.
bool same_but_for_dashes(std::string_view word, std::string_view directive) {
  if (word.size() != directive.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char a = to_lower(word[i]), b = directive[i];
    if ((a == '_' ? '-' : a) != (b == '_' ? '-' : b)) return false;
  }
  return true;
}

// The directive that `word` resembles without being it: spelt with '-' and
// '_' swapped, or joined to its value by '=' or ':'. Null when there is none.
const char* resembled_directive(std::string_view word) {
  for (const char* directive : DIRECTIVES)
    if (is_keyword(word, directive)) return nullptr;
  std::string_view name = word.substr(0, word.find_first_of("=:"));
  for (const char* directive : DIRECTIVES)
    if (same_but_for_dashes(name, directive)) return directive;
  return nullptr;
}

struct template_pass {
  template_input& input;
  std::FILE* out;
  const char* output_path;
  rom_settings settings;  // as the directives so far set them
  bool inside_region;
  int region_line;        // where the open region started
  int misspelt_end_line;  // a line in the open region that resembles --end_of_rom, or 0
  char misspelt_end[TEMPLATE_LINE_SIZE];  // its first word
  int line_number;                        // of the physical line the current piece belongs to
};

// Keeps a misspelt directive for its warning and, the first time one in an
// open region resembles its end, for the error that the region never ends.
void note_misspelling(template_pass& pass, std::string_view word, const char* directive) {
  if (pass.inside_region && pass.misspelt_end_line == 0 &&
      std::strcmp(directive, "--end_of_rom") == 0) {
    pass.misspelt_end_line = pass.line_number;
    word.copy(pass.misspelt_end, word.size());
    pass.misspelt_end[word.size()] = '\0';
  }
  template_input& input = pass.input;
  if (input.misspelling_count == MISSPELLINGS_MAX) return;
  misspelt_directive& found = input.misspellings[input.misspelling_count++];
  found.line = pass.line_number;
  found.directive = directive;
  word.copy(found.word, word.size());
  found.word[word.size()] = '\0';
}

// Writes the start line and a ROM table indented as the line is.
int start_region(template_pass& pass, const char* line) {
  if (!pass.inside_region) {
    pass.region_line = pass.line_number;
    pass.misspelt_end_line = 0;
  }
  pass.inside_region = true;
  pass.input.has_region = true;
  if (write_line(line, pass.out, pass.output_path) != 0) return 1;
  char indentation[TEMPLATE_LINE_SIZE];
  std::size_t length = 0;
  while (is_white(line[length])) ++length;
  std::memcpy(indentation, line, length);
  indentation[length] = '\0';
  return emit_rom_table(pass.input.image, pass.settings, pass.out, indentation);
}

// Obeys a line's directive, if its first word is one.
int obey_directive(template_pass& pass, const char* line) {
  const char* rest = line;
  std::string_view word = next_word(rest);
  if (const char* directive = resembled_directive(word)) note_misspelling(pass, word, directive);
  if (is_keyword(word, "--addrbits") || is_keyword(word, "--databits") ||
      is_keyword(word, "--varname"))
    return apply_value_directive(pass.settings, word, rest, pass.line_number);
  if (is_keyword(word, "--big-endian")) pass.settings.big_endian = true;
  if (is_keyword(word, "--little-endian")) pass.settings.big_endian = false;
  if (is_keyword(word, "--start_of_rom")) return start_region(pass, line);
  if (is_keyword(word, "--end_of_rom")) pass.inside_region = false;
  return 0;
}

// A UTF-8 byte-order mark at the start of the template is copied as it is
// and does not hide a directive on the first line.
// Returns the length of the mark at the start of `piece`, 0 without one.
std::size_t copy_byte_order_mark(const char* piece, std::FILE* out) {
  constexpr char MARK[] = "\xEF\xBB\xBF";
  constexpr std::size_t MARK_LENGTH = sizeof MARK - 1;
  if (std::strncmp(piece, MARK, MARK_LENGTH) != 0) return 0;
  std::fwrite(MARK, 1, MARK_LENGTH, out);
  return MARK_LENGTH;
}

}  // namespace

int fill_template(template_input& input, const char* rom_path, std::FILE* template_file,
                  const char* template_path, std::FILE* out, const char* output_path) {
  start_rom_image(input.image, rom_path, input.source_date);
  input.has_region = false;
  input.misspelling_count = 0;
  template_pass pass = {input, out, output_path, initial_rom_settings(), false, 0, 0, "", 1};
  line_reader& reader = input.reader;
  start_reading(reader, template_file);
  char piece[TEMPLATE_LINE_SIZE];
  int result = 0;
  std::size_t length;
  for (bool first = true;
       result == 0 && (length = read_line(reader, piece, TEMPLATE_LINE_SIZE - 1)) != 0;
       first = false) {
    piece[length] = '\0';
    bool ends_line = piece[length - 1] == '\n';
    char* line = first ? piece + copy_byte_order_mark(piece, out) : piece;
    trim_trailing(line);
    result = obey_directive(pass, line);
    if (result == 0 && !pass.inside_region) result = write_line(line, out, output_path);
    if (ends_line) ++pass.line_number;
  }
  release_rom_image(input.image);
  if (result != 0) return 1;
  if (std::ferror(template_file)) return report_read_failure(template_path, reader.error);
  if (pass.inside_region && pass.misspelt_end_line != 0)
    return report_error(
        "--start_of_rom in line %d has no --end_of_rom after it (line %d has '%s').",
        pass.region_line, pass.misspelt_end_line, pass.misspelt_end);
  if (pass.inside_region)
    return report_error("--start_of_rom in line %d has no --end_of_rom after it.",
                        pass.region_line);
  return 0;
}

void write_template_warnings(const template_input& input, const char* template_path) {
  for (int i = 0; i < input.misspelling_count; ++i) {
    const misspelt_directive& found = input.misspellings[i];
    report_warning("line %d: '%s' is not a directive; did you mean %s?", found.line, found.word,
                   found.directive);
  }
  if (!input.has_region)
    report_warning("'%s' has no --start_of_rom line; it was copied without a table.",
                   template_path);
}
