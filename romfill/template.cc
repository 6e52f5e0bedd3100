#include "romfill/template.h"

#include "common/text.h"
#include "romfill/rom_table.h"
#include "romfill/staged_output.h"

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

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool is_keyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower_ascii(word[i]) != keyword[i]) return false;
  return true;
}

// The decimal value of a word as atoi reads it (leading blanks, a sign and
// digits; 0 without digits), held to the range of int.
int decimal_value(std::string_view word) {
  char text[TEMPLATE_LINE_SIZE];
  word.copy(text, word.size());
  text[word.size()] = '\0';
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int report_missing_value(const char* directive, int line_number) {
  std::printf("Error:  %s without a value in line %d.\n", directive, line_number);
  return 1;
}

// A directive that takes the next word: --addrbits, --databits, --varname.
int apply_value_directive(std::string_view directive, const char* rest, int line_number) {
  std::string_view value = next_word(rest);
  rom_settings& settings = current_rom_settings;
  if (is_keyword(directive, "--varname")) {
    if (value.empty()) return report_missing_value("--varname", line_number);
    if (value.size() >= SIGNAL_NAME_SIZE) {
      std::printf("Error:  signal name longer than %d characters in line %d.\n",
                  SIGNAL_NAME_SIZE - 1, line_number);
      return 1;
    }
    value.copy(settings.signal_name, value.size());
    settings.signal_name[value.size()] = '\0';
    return 0;
  }
  bool address = is_keyword(directive, "--addrbits");
  if (value.empty()) return report_missing_value(address ? "--addrbits" : "--databits", line_number);
  (address ? settings.address_bits : settings.data_bits) = decimal_value(value);
  return 0;
}

int write_line(const char* line, std::FILE* out, const char* output_path) {
  std::size_t length = std::strlen(line);
  if (std::fwrite(line, 1, length, out) == length && std::fputc('\n', out) != EOF) return 0;
  std::printf("Error:  Can't write '%s'.\n", output_path);
  return 1;
}

struct template_pass {
  const char* rom_path;
  std::FILE* out;
  const char* output_path;
  bool inside_region;
  int line_number;  // of the physical line the current piece belongs to
};

// Writes the start line and a ROM table indented as the line is.
int start_region(template_pass& pass, const char* line) {
  pass.inside_region = true;
  if (write_line(line, pass.out, pass.output_path) != 0) return 1;
  char indentation[TEMPLATE_LINE_SIZE];
  std::size_t length = 0;
  while (is_white(line[length])) ++length;
  std::memcpy(indentation, line, length);
  indentation[length] = '\0';
  return emit_rom_table(pass.rom_path, pass.out, indentation);
}

// Obeys a line's directive, if its first word is one.
int obey_directive(template_pass& pass, const char* line) {
  const char* rest = line;
  std::string_view word = next_word(rest);
  if (is_keyword(word, "--addrbits") || is_keyword(word, "--databits") ||
      is_keyword(word, "--varname"))
    return apply_value_directive(word, rest, pass.line_number);
  if (is_keyword(word, "--big-endian")) current_rom_settings.big_endian = true;
  if (is_keyword(word, "--little-endian")) current_rom_settings.big_endian = false;
  if (is_keyword(word, "--start_of_rom")) return start_region(pass, line);
  if (is_keyword(word, "--end_of_rom")) pass.inside_region = false;
  return 0;
}

}  // namespace

int fill_template(const char* rom_path, std::FILE* template_file, const char* template_path,
                  std::FILE* out, const char* output_path) {
  reset_rom_settings();
  template_pass pass = {rom_path, out, output_path, false, 1};
  char line[TEMPLATE_LINE_SIZE];
  while (std::fgets(line, TEMPLATE_LINE_SIZE, template_file) != nullptr) {
    std::size_t length = std::strlen(line);
    bool ends_line = length != 0 && line[length - 1] == '\n';
    trim_trailing(line);
    if (obey_directive(pass, line) != 0) return 1;
    if (!pass.inside_region && write_line(line, out, output_path) != 0) return 1;
    if (ends_line) ++pass.line_number;
  }
  if (std::ferror(template_file)) {
    std::printf("Error:  Can't read '%s'.\n", template_path);
    return 1;
  }
  return 0;
}

int process_template(const char* rom_path, const char* template_path, const char* output_path) {
  std::FILE* template_file = std::fopen(template_path, "rb");
  if (template_file == nullptr) {
    std::printf("Error opening '%s'.\n", template_path);
    return 1;
  }
  staged_output stage;
  if (open_staged_output(output_path, stage) != 0) {
    std::fclose(template_file);
    return 1;
  }
  int result = fill_template(rom_path, template_file, template_path, stage.file, output_path);
  std::fclose(template_file);
  if (result != 0) {
    discard_staged_output(stage);
    return 1;
  }
  return commit_staged_output(stage, output_path);
}
