// An independent model of how a table line is cut into cells, written as
// plainly as possible, for the fuzz targets to compare the reader with.
#pragma once

#include "fuzz/fuzz_support.h"

#include <string>
#include <string_view>
#include <vector>

FUZZ_HARNESS_BEGIN

inline bool model_is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Upper case a-z, trailing white space removed.
inline std::string model_normalize(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  while (!result.empty() && model_is_white(result.back())) result.pop_back();
  return result;
}

// The cells of a line: their normalized bytes one after another in `text`,
// and where each one lies in it.
struct model_split {
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // start in text, length
  bool open_quote = false;  // a quoted cell ran to the end of the line

  std::size_t size() const { return spans.size(); }
  std::string_view cell(std::size_t i) const {
    return std::string_view(text.data() + spans[i].first, spans[i].second);
  }
};

inline char model_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Every cell of `line`, each normalized: a cell that starts with a double
// quote runs to the next quote that is not doubled (a doubled quote stands
// for one), and a comma directly after that quote is skipped; any other
// cell runs to the next comma. A comma at the end, or a closing quote at the
// very end, leaves one more, empty cell. Plain loops over the bytes: the
// model runs for every input.
inline model_split model_cells(std::string_view line) {
  model_split split;
  split.spans.reserve(64);
  split.text.resize(line.size());
  char* out = split.text.data();
  std::size_t written = 0, at = 0, n = line.size();
  for (bool more = true; more;) {
    std::size_t start = written;
    if (at < n && line[at] == '"') {
      std::size_t i = at + 1;
      for (;; ++i) {
        if (i == n) {
          split.open_quote = true;
          more = false;
          break;
        }
        if (line[i] != '"') {
          out[written++] = model_upper(line[i]);
        } else if (i + 1 < n && line[i + 1] == '"') {
          out[written++] = '"';
          ++i;
        } else {
          break;
        }
      }
      if (more) {
        at = i + 1;
        if (at < n && line[at] == ',') {
          ++at;
          more = at < n;
        }
      }
    } else {
      std::size_t i = at;
      for (; i < n && line[i] != ','; ++i) out[written++] = model_upper(line[i]);
      more = i < n;
      at = i + 1;
    }
    while (written > start && model_is_white(out[written - 1])) --written;
    split.spans.emplace_back(start, written - start);
    if (split.open_quote) break;
  }
  split.text.resize(written);
  return split;
}

FUZZ_HARNESS_END
