// Fuzzes the template processor with its directives and regions. The first
// byte of an input gives the length of the ROM image that follows it; the
// rest is the template. The filled text, the result and the message must be
// exactly what a plain model of the template rules gives.
#include "fuzz/fuzz_support.h"
#include "fuzz/rom_model.h"
#include "romfill/template.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

scratch_file* image_file;

constexpr std::size_t LOOKED_AT = 255;  // bytes of a line looked at for a directive
constexpr std::size_t START_MAX = 257;  // bytes of a line read at once, its line feed included

struct model_result {
  int result = 0;
  std::string message;  // empty: any one error line will do, when result is 1
  std::string text;
};

std::vector<std::string> template_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t\n\r", at)) != std::string_view::npos) {
    std::size_t end = line.find_first_of(" \t\n\r", at);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string lower(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return word;
}

int model_decimal(const std::string& word) {
  long long value = std::strtoll(word.c_str(), nullptr, 10);
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool is_white_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

model_result fail(std::string message) { return {1, std::move(message), {}}; }

// A word as a message shows it: what is no printable character of valid
// UTF-8 (a control, C1 controls included, or a byte outside a well-formed
// sequence) as \xHH.
std::string model_shown(std::string_view word) {
  std::string shown;
  for (std::size_t i = 0; i < word.size();) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    std::size_t length = c < 0x80                 ? 1
                         : c >= 0xC2 && c <= 0xDF ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    std::uint32_t code = length == 1   ? c
                         : length == 2 ? c & 0x1F
                         : length == 3 ? c & 0x0F
                                       : c & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = i + k < word.size() ? static_cast<unsigned char>(word[i + k]) : 0;
      if ((next & 0xC0) != 0x80) length = 0;
      code = code << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length > 1 &&
        (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      length = 0;
    if (length == 0 || code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
      if (length > 1) {  // a C1 control: both bytes
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(word[i + 1]));
        shown += hex;
        i += 2;
      } else {
        ++i;
      }
    } else {
      shown += word.substr(i, length);
      i += length;
    }
  }
  return shown;
}

bool model_utf16(std::string_view text) {
  if (text.size() < 2) return false;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  bool odd = true, even = true, all = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    (i % 2 == 0 ? even : odd) &= text[i] == '\0';
    all &= text[i] == '\0';
  }
  return !all && (odd || even);
}

// Where the first fault of a line's text lies (a zero byte; in line 1 a
// carriage return not followed by a line feed, counted at the byte after
// it), or npos; `ended` tells whether a line feed ends the line.
std::size_t first_fault(std::string_view text, bool first_line, bool ended) {
  std::size_t fault = text.find('\0');
  if (!first_line) return fault;
  for (std::size_t i = 0; i < text.size() && i < fault; ++i)
    if (text[i] == '\r' && (i + 1 < text.size() || !ended)) return std::min(fault, i + 1);
  return fault;
}

int model_edits(const std::string& a, const std::string& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
  return d[a.size()][b.size()];
}

// Whether a first word, in lower case, resembles --end_of_rom without being
// a directive: the first directive it resembles, by a swapped '-' or '_',
// a value joined by '=' or ':', or a near miss of its name after a dash.
bool resembles_end(const std::string& word) {
  static const std::vector<std::string> directives = {
      "--addrbits",      "--databits",     "--varname",   "--big-endian",
      "--little-endian", "--start_of_rom", "--end_of_rom"};
  static const std::vector<std::string> names = {
      "addrbits", "databits", "varname", "bigendian", "littleendian", "startofrom", "endofrom"};
  for (const std::string& directive : directives)
    if (word == directive) return false;
  std::string name = word.substr(0, word.find_first_of("=:"));
  std::replace(name.begin(), name.end(), '_', '-');
  for (std::string directive : directives) {
    std::replace(directive.begin(), directive.end(), '_', '-');
    if (name == directive) return directive == "--end-of-rom";
  }
  std::string rest;
  for (std::string_view dash : {"--", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x88\x92"})
    if (rest.empty() && word.starts_with(dash)) rest = word.substr(dash.size()) + "#";
  if (rest.empty()) return false;
  rest.pop_back();
  std::string folded;
  for (char c : rest)
    if (c != '-' && c != '_') folded += c;
  if (folded.size() > 18) return false;  // too long to be within two edits
  while (!folded.empty() && !std::isalnum(static_cast<unsigned char>(folded.back())))
    folded.pop_back();
  if (folded.empty()) return false;
  for (const std::string& candidate : names)
    if (model_edits(folded, candidate) <= 2) return candidate == "endofrom";
  return false;
}

model_result model_fill(std::string_view template_text, std::string_view image) {
  int address_bits = 16, data_bits = 32;
  bool big_endian = true;
  std::string signal = "data";
  bool inside = false;
  int line_number = 1;
  int region_line = 0, misspelt_end_line = 0;
  std::string misspelt_end;
  model_result model;
  char message[96];
  for (bool first = true; !template_text.empty(); first = false) {
    std::size_t feed = template_text.find('\n');
    const bool ended = feed != std::string_view::npos;
    std::string_view text = template_text.substr(0, ended ? feed : template_text.size());
    template_text.remove_prefix(ended ? feed + 1 : template_text.size());
    // What the reader takes at once: the whole line when it fits.
    const bool whole = text.size() + (ended ? 1 : 0) <= START_MAX;
    std::string_view start = text.substr(0, whole ? text.size() : START_MAX);
    std::string_view start_text = start;
    if (whole && start_text.ends_with('\r')) start_text.remove_suffix(1);
    if (first && model_utf16(start_text))
      return fail("Error:  'template.vhd' is UTF-16 text; save it as UTF-8.\n");
    const std::size_t fault = first_fault(text, first, ended);
    const bool fault_in_start = fault != std::string_view::npos && (whole || fault < start.size());
    std::string fault_message;
    if (fault != std::string_view::npos) {
      if (fault < text.size() && text[fault] == '\0')
        fault_message = "Error:  line " + std::to_string(line_number) +
                        ": 'template.vhd' holds a zero byte; it is no text template.\n";
      else
        fault_message =
            "Error:  'template.vhd' has line ends of bare CRs; save it with LF or CR "
            "LF line ends.\n";
      // A fault past the bytes read at once is found after the line's
      // directive is obeyed, which may fail first.
      if (fault_in_start) return fail(fault_message);
    }
    const bool long_line = !whole || start_text.size() > LOOKED_AT;
    std::string_view body = text;  // what a long line writes
    if (first && start_text.size() >= 3 && text.starts_with("\xEF\xBB\xBF")) {
      model.text += "\xEF\xBB\xBF";  // a byte-order mark is copied
      body.remove_prefix(3);
      start_text.remove_prefix(3);
    }
    if (body.ends_with('\r')) body.remove_suffix(1);
    std::string line(start_text.substr(0, std::min(start_text.size(), LOOKED_AT)));
    while (!line.empty() && is_white_byte(line.back())) line.pop_back();
    const std::string written = long_line ? std::string(body) : line;
    std::vector<std::string> words = template_words(line);
    std::string directive = words.empty() ? "" : lower(words[0]);
    if (inside && misspelt_end_line == 0 && resembles_end(directive)) {
      misspelt_end_line = line_number;
      misspelt_end = words[0];
    }
    if (directive == "--addrbits" || directive == "--databits" || directive == "--varname") {
      if (words.size() < 2) {
        std::snprintf(message, sizeof message, "Error:  %s without a value in line %d.\n",
                      directive.c_str(), line_number);
        return fail(message);
      }
      if (directive == "--varname") {
        if (words[1].size() > 127) {
          std::snprintf(message, sizeof message,
                        "Error:  signal name longer than 127 characters in line %d.\n",
                        line_number);
          return fail(message);
        }
        signal = words[1];
      } else {
        (directive == "--addrbits" ? address_bits : data_bits) = model_decimal(words[1]);
      }
    } else if (directive == "--big-endian") {
      big_endian = true;
    } else if (directive == "--little-endian") {
      big_endian = false;
    } else if (directive == "--start_of_rom") {
      if (inside) {  // its end is missing
        std::string text = "Error:  --start_of_rom in line " + std::to_string(line_number) +
                           " is inside the region opened in line " + std::to_string(region_line) +
                           " (its --end_of_rom is missing)";
        if (misspelt_end_line != 0)
          text += " (line " + std::to_string(misspelt_end_line) + " has '" +
                  model_shown(misspelt_end) + "')";
        return fail(text + ".\n");
      }
      region_line = line_number;
      misspelt_end_line = 0;
      inside = true;
      if (!fault_message.empty()) return fail(fault_message);  // the line is written first
      model.text += written + "\n";
      std::string indentation = line.substr(0, line.find_first_not_of(" \t\n\v\f\r"));
      if (address_bits < 2 || address_bits > 32) {
        std::snprintf(message, sizeof message, "Error:  addrbits is out of range (%d).\n",
                      address_bits);
        return fail(message);
      }
      if (data_bits != 8 && data_bits != 16 && data_bits != 24 && data_bits != 32)
        return fail("Error:  databits is out of range.\n");
      if (model_words(image.size(), data_bits) > (std::uint64_t{1} << address_bits))
        return fail("");
      model.text += model_time_line(indentation);
      model.text +=
          model_rom_lines(image, indentation, address_bits, data_bits, big_endian, signal);
    } else if (directive == "--end_of_rom") {
      inside = false;
    }
    if (!fault_message.empty()) return fail(fault_message);
    if (!inside) model.text += written + "\n";
    ++line_number;
  }
  if (inside) {
    std::string text = "Error:  --start_of_rom in line " + std::to_string(region_line) +
                       " has no --end_of_rom after it";
    if (misspelt_end_line != 0)
      text += " (line " + std::to_string(misspelt_end_line) + " has '" + model_shown(misspelt_end) +
              "')";
    return fail(text + ".\n");
  }
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture_stdout();
  image_file = new scratch_file;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 1) return -1;
  std::size_t image_size = data[0] < size - 1 ? data[0] : size - 1;
  std::string_view image(reinterpret_cast<const char*>(data) + 1, image_size);
  std::string template_text(reinterpret_cast<const char*>(data) + 1 + image_size,
                            size - 1 - image_size);
  image_file->write(data + 1, image_size);
  const model_result model = model_fill(template_text, image);

  std::FILE* template_file = open_memory_input(template_text);
  memory_output out;
  begin_stdout();
  static template_input input;
  input.source_date = FUZZ_SOURCE_DATE;
  int result =
      fill_template(input, image_file->path, template_file, "template.vhd", out.file, "out.vhd");
  std::string printed = end_stdout();
  std::fclose(template_file);

  FUZZ_CHECK(result == model.result);
  if (result != 0) {
    FUZZ_CHECK(is_one_error_line(printed));
    FUZZ_CHECK(model.message.empty() || printed == model.message);
    return 0;
  }
  FUZZ_CHECK(printed.empty());
  FUZZ_CHECK(out.text() == model.text);
  return 0;
}
