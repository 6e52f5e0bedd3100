// The character rules of the tools, in one place: ASCII only, so that bytes
// from 128 up (UTF-8 text) are never white space, letters or digits and are
// never changed by case mapping, whatever the C library's locale says.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ascii_detail {

enum : unsigned char {
  WHITE = 1,  // space, tab, line feed, vertical tab, form feed, carriage return
  LETTER = 2,
  DIGIT = 4,
  HEX = 8,         // 0-9, A-F, a-f
  IDENTIFIER = 16  // what may follow the first character of a Verilog identifier
};

constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> classes{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) classes[c] |= WHITE;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] |= LETTER | IDENTIFIER;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] |= LETTER | IDENTIFIER;
  for (int c = '0'; c <= '9'; ++c) classes[c] |= DIGIT | HEX | IDENTIFIER;
  for (int c = 'A'; c <= 'F'; ++c) classes[c] |= HEX;
  for (int c = 'a'; c <= 'f'; ++c) classes[c] |= HEX;
  classes['_'] |= IDENTIFIER;
  classes['$'] |= IDENTIFIER;
  return classes;
}

inline constexpr std::array<unsigned char, 256> CLASSES = make_classes();

constexpr bool has(char c, unsigned char kind) {
  return (CLASSES[static_cast<unsigned char>(c)] & kind) != 0;
}

}  // namespace ascii_detail

constexpr bool is_white(char c) { return ascii_detail::has(c, ascii_detail::WHITE); }
constexpr bool is_letter(char c) { return ascii_detail::has(c, ascii_detail::LETTER); }
constexpr bool is_digit(char c) { return ascii_detail::has(c, ascii_detail::DIGIT); }
constexpr bool is_hex_digit(char c) { return ascii_detail::has(c, ascii_detail::HEX); }
constexpr bool is_identifier_char(char c) { return ascii_detail::has(c, ascii_detail::IDENTIFIER); }

constexpr char to_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char to_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Keyword comparison: equal but for the case of ASCII letters.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  return true;
}

// Whether `name` goes on past `suffix` and ends with it, in any case (a
// file's language from its name).
constexpr bool has_suffix(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         equal_ignoring_case(name.substr(name.size() - suffix.size()), suffix);
}

// The value of a hexadecimal digit.
constexpr int hex_value(char c) { return is_digit(c) ? c - '0' : to_upper(c) - 'A' + 10; }
