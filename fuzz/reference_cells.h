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

// Every cell of `line`, each normalized: a cell that starts with a double
// quote runs to the next double quote, and a comma directly after that
// quote is skipped; any other cell runs to the next comma. A comma at the
// end, or a closing quote at the very end, leaves one more, empty cell.
inline std::vector<std::string> model_cells(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  for (bool more = true; more;) {
    std::size_t start = at;
    std::size_t end;
    if (start < line.size() && line[start] == '"') {
      ++start;
      end = line.find('"', start);
      if (end == std::string_view::npos) {
        end = line.size();
        more = false;
      } else {
        at = end + 1;
        if (at < line.size() && line[at] == ',') {
          ++at;
          more = at < line.size();
        }
      }
    } else {
      end = line.find(',', start);
      if (end == std::string_view::npos) {
        end = line.size();
        more = false;
      } else {
        at = end + 1;
      }
    }
    cells.push_back(model_normalize(line.substr(start, end - start)));
  }
  return cells;
}
