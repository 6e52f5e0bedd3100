// An independent model of how a table line is cut into cells, written as
// plainly as possible, for the fuzz targets to compare the reader with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

struct model_split {
  std::vector<std::string> cells;
  bool open_quote = false;  // a quoted cell ran to the end of the line
};

// Every cell of `line`, each normalized: a cell that starts with a double
// quote runs to the next quote that is not doubled (a doubled quote stands
// for one), and a comma directly after that quote is skipped; any other
// cell runs to the next comma. A comma at the end, or a closing quote at the
// very end, leaves one more, empty cell.
inline model_split model_cells(std::string_view line) {
  model_split split;
  std::size_t at = 0;
  for (bool more = true; more;) {
    std::string cell;
    if (at < line.size() && line[at] == '"') {
      std::size_t end = at + 1;
      for (;; ++end) {
        if (end == line.size()) {
          split.open_quote = true;
          more = false;
          break;
        }
        if (line[end] != '"') {
          cell += line[end];
        } else if (end + 1 < line.size() && line[end + 1] == '"') {
          cell += '"';
          ++end;
        } else {
          break;
        }
      }
      if (more) {
        at = end + 1;
        if (at < line.size() && line[at] == ',') {
          ++at;
          more = at < line.size();
        }
      }
    } else {
      std::size_t end = line.find(',', at);
      if (end == std::string_view::npos) {
        end = line.size();
        more = false;
      }
      cell = line.substr(at, end - at);
      at = end + 1;
    }
    split.cells.push_back(model_normalize(cell));
    if (split.open_quote) break;
  }
  return split;
}
