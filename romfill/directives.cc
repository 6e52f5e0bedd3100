#include "romfill/directives.h"

#include "common/ascii.h"

#include <algorithm>
#include <iterator>

namespace {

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

// The dashes a directive may be typed after: "--", and the en dash, em
// dash and minus sign that word processors and fonts put in their place.
constexpr std::string_view DASHES[] = {"--", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x88\x92"};
constexpr std::size_t NAME_SIZE = 16;  // of a directive's name without its dashes
constexpr const char* DIRECTIVE_NAMES[] = {"addrbits",     "databits",   "varname", "bigendian",
                                           "littleendian", "startofrom", "endofrom"};
constexpr int EDITS_MAX = 2;

// The edits (insert, delete, substitute) that turn `a` into `b`; the rows
// of the table are as long as a directive's name.
int edit_distance(std::string_view a, std::string_view b) {
  int row[NAME_SIZE + 1];
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      int substituted = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      diagonal = row[j];
      int inserted = row[j - 1] + 1, deleted = row[j] + 1;
      row[j] = std::min({substituted, inserted, deleted});
    }
  }
  return row[b.size()];
}

// A word typed right after a dash that is a directive's name but for at
// most two edits, once '-' and '_' are taken out, trailing punctuation
// dropped and case folded ("--littleendian", "\xE2\x80\x94little-endian",
// "--adrbits"). Null when there is none.
const char* near_miss(std::string_view word) {
  std::size_t dash = 0;
  for (std::string_view prefix : DASHES)
    if (word.starts_with(prefix)) dash = prefix.size();
  if (dash == 0) return nullptr;
  char name[NAME_SIZE + EDITS_MAX];
  std::size_t length = 0;
  for (char c : word.substr(dash)) {
    if (c == '-' || c == '_') continue;
    if (length == sizeof name) return nullptr;  // too long to be within two edits
    name[length++] = to_lower(c);
  }
  while (length != 0 && !is_letter(name[length - 1]) && !is_digit(name[length - 1])) --length;
  if (length == 0) return nullptr;
  for (std::size_t k = 0; k < std::size(DIRECTIVE_NAMES); ++k)
    if (edit_distance(std::string_view(name, length), DIRECTIVE_NAMES[k]) <= EDITS_MAX)
      return DIRECTIVES[k];
  return nullptr;
}

}  // namespace

const char* directive_named(std::string_view word) {
  for (const char* directive : DIRECTIVES)
    if (equal_ignoring_case(word, directive)) return directive;
  return nullptr;
}

// The directive that `word` resembles without being it: spelt with '-' and
// '_' swapped, joined to its value by '=' or ':', or a near miss of its
// name right after a dash. Null when there is none.
const char* resembled_directive(std::string_view word) {
  for (const char* directive : DIRECTIVES)
    if (equal_ignoring_case(word, directive)) return nullptr;
  std::string_view name = word.substr(0, word.find_first_of("=:"));
  for (const char* directive : DIRECTIVES)
    if (same_but_for_dashes(name, directive)) return directive;
  return near_miss(word);
}
