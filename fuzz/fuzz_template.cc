// Fuzzes the template processor with its directives and regions. The first
// byte of an input gives the length of the ROM image that follows it; the
// rest is the template. The filled text, the result and the message must be
// exactly what a plain model of the template rules gives, the time line of
// each table checked by its layout.
#include "fuzz/fuzz_support.h"
#include "fuzz/rom_model.h"
#include "romfill/template.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

scratch_file* image_file;

constexpr std::size_t PIECE_MAX = 255;  // characters a template line is read in

// Stands for a table's time line in the model's text: a template line never
// holds a zero byte.
const std::string TIME_MARK("\0time", 5);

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
  for (bool first_piece = true; !template_text.empty(); first_piece = false) {
    std::size_t n = 0;
    while (n < PIECE_MAX && n < template_text.size())
      if (template_text[n++] == '\n') break;
    bool ends_line = template_text[n - 1] == '\n';  // also after a zero byte
    std::string line(template_text.substr(0, n));
    template_text.remove_prefix(n);
    line.resize(std::strlen(line.c_str()));
    if (first_piece && line.starts_with("\xEF\xBB\xBF")) {  // a byte-order mark is copied
      model.text += line.substr(0, 3);
      line.erase(0, 3);
    }
    while (!line.empty() && is_white_byte(line.back())) line.pop_back();

    std::vector<std::string> words = template_words(line);
    std::string directive = words.empty() ? "" : lower(words[0]);
    if (inside && misspelt_end_line == 0 && directive != "--end_of_rom") {
      std::string name = directive.substr(0, directive.find_first_of("=:"));
      std::replace(name.begin(), name.end(), '_', '-');
      if (name == "--end-of-rom") {
        misspelt_end_line = line_number;
        misspelt_end = words[0];
      }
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
      if (!inside) {
        region_line = line_number;
        misspelt_end_line = 0;
      }
      inside = true;
      model.text += line + "\n";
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
      model.text += indentation + TIME_MARK + "\n";
      model.text +=
          model_rom_lines(image, indentation, address_bits, data_bits, big_endian, signal);
    } else if (directive == "--end_of_rom") {
      inside = false;
    }
    if (!inside) model.text += line + "\n";
    if (ends_line) ++line_number;
  }
  if (inside) {
    std::string text = "Error:  --start_of_rom in line " + std::to_string(region_line) +
                       " has no --end_of_rom after it";
    if (misspelt_end_line != 0)
      text += " (line " + std::to_string(misspelt_end_line) + " has '" + misspelt_end + "')";
    return fail(text + ".\n");
  }
  return model;
}

// The filled text must be the model's, line by line, a time line wherever
// the model has its mark.
void check_text(const std::string& text, const std::string& expected) {
  FUZZ_CHECK(text.empty() || text.back() == '\n');
  std::vector<std::string_view> lines = split_lines(text);
  std::vector<std::string_view> expected_lines = split_lines(expected);
  FUZZ_CHECK(lines.size() == expected_lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view want = expected_lines[i];
    std::size_t mark = want.find(TIME_MARK);
    if (mark == std::string_view::npos) {
      FUZZ_CHECK(lines[i] == want);
    } else {
      std::string line(lines[i]);
      FUZZ_CHECK(is_time_line(line + "\n", want.substr(0, mark)));
    }
  }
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
  input.source_date = -1;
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
  check_text(out.text(), model.text);
  return 0;
}
