#include "microcode/vhdl_names.h"

#include "common/ascii.h"
#include "common/message.h"

namespace {

constexpr const char* VHDL93_RESERVED[] = {
    "abs",          "access",     "after",      "alias",     "all",       "and",
    "architecture", "array",      "assert",     "attribute", "begin",     "block",
    "body",         "buffer",     "bus",        "case",      "component", "configuration",
    "constant",     "disconnect", "downto",     "else",      "elsif",     "end",
    "entity",       "exit",       "file",       "for",       "function",  "generate",
    "generic",      "group",      "guarded",    "if",        "impure",    "in",
    "inertial",     "inout",      "is",         "label",     "library",   "linkage",
    "literal",      "loop",       "map",        "mod",       "nand",      "new",
    "next",         "nor",        "not",        "null",      "of",        "on",
    "open",         "or",         "others",     "out",       "package",   "port",
    "postponed",    "procedure",  "process",    "pure",      "range",     "record",
    "register",     "reject",     "rem",        "report",    "return",    "rol",
    "ror",          "select",     "severity",   "shared",    "signal",    "sla",
    "sll",          "sra",        "srl",        "subtype",   "then",      "to",
    "transport",    "type",       "unaffected", "units",     "until",     "use",
    "variable",     "wait",       "when",       "while",     "with",      "xnor",
    "xor",
};

// The words VHDL-2002 and VHDL-2008 reserved besides.
constexpr const char* VHDL2008_RESERVED[] = {
    "assume",
    "assume_guarantee",
    "context",
    "cover",
    "default",
    "fairness",
    "force",
    "parameter",
    "property",
    "protected",
    "release",
    "restrict",
    "restrict_guarantee",
    "sequence",
    "strong",
    "vmode",
    "vprop",
    "vunit",
    "weak",
};

// The names the VHDL ROM itself declares or uses inside its entities, and
// the one that a field's ROM entity would take (MC_rom is mc_rom).
struct rom_name {
  const char* field;
  const char* name;
};
constexpr rom_name ROM_NAMES[] = {
    {"OPCODE", "opcode"}, {"STEP", "step"},           {"ADDR", "addr"},
    {"MC", "mc_rom"},     {"STD_LOGIC", "std_logic"}, {"STD_LOGIC_VECTOR", "std_logic_vector"},
    {"WORK", "work"},
};

bool is_in(std::string_view name, const char* const* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (equal_ignoring_case(name, words[i])) return true;
  return false;
}

int report_field(const microcode_table& table, const char* name, const char* reason) {
  return report_error(at_row(table, ROW_HEADER), "field name \"%s\" %s; --vhdl cannot name it.",
                      name, reason);
}

int check_field_name(const microcode_table& table, const char* name) {
  if (!is_vhdl_identifier(name)) return report_field(table, name, "is no VHDL identifier");
  if (is_vhdl_reserved(name)) return report_field(table, name, "is a reserved word of VHDL");
  for (const rom_name& taken : ROM_NAMES)
    if (std::string_view(name) == taken.field)
      return report_error(at_row(table, ROW_HEADER),
                          "field name \"%s\" clashes with the ROM's \"%s\"; --vhdl cannot name it.",
                          name, taken.name);
  return 0;
}

}  // namespace

bool fits_vhdl_name(std::string_view name) {
  if (name.empty() || name.front() == '_' || name.back() == '_') return false;
  return name.find('$') == std::string_view::npos && name.find("__") == std::string_view::npos;
}

bool is_vhdl_identifier(std::string_view name) {
  if (name.empty() || !is_letter(name.front()) || !fits_vhdl_name(name)) return false;
  for (char c : name)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return true;
}

bool is_vhdl93_reserved(std::string_view name) {
  return is_in(name, VHDL93_RESERVED, std::size(VHDL93_RESERVED));
}

bool is_vhdl_reserved(std::string_view name) {
  return is_vhdl93_reserved(name) || is_in(name, VHDL2008_RESERVED, std::size(VHDL2008_RESERVED));
}

int check_vhdl_rom_names(const microcode_table& table, const field_catalogue& catalogue) {
  for (int p = 0; p < catalogue.field_count; ++p)
    if (check_field_name(table, field_name(table, p)) != 0) return 1;
  for (int p = 0; p < catalogue.field_count; ++p) {
    const field_values& field = catalogue.fields[p];
    for (int code = 0; code < field.value_count; ++code) {
      if (!field.in_table[code] || fits_vhdl_name(field.values[code])) continue;
      return report_error(at_row(table, field.first_row[code]),
                          "value \"%s\" of field %s is no VHDL identifier; --vhdl cannot name it.",
                          field.values[code].data(), field_name(table, p));
    }
  }
  return 0;
}
