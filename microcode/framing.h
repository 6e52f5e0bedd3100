// The rule line that frames every section of the output, and the notice
// header that opens it, in either language: a Verilog comment line is the
// VHDL one after "//".
#pragma once

#include "common/line_reader.h"
#include "microcode/language.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

// The comment mark and 76 hyphens.
constexpr std::string_view RULE_LINE =
    "//----------------------------------------------------------------------------\n";
constexpr std::string_view VHDL_RULE_LINE =
    "------------------------------------------------------------------------------\n";

// A notice of the user's own (--notice FILE) in place of the kit's: text of
// at most NOTICE_LINES_MAX lines of NOTICE_LINE_CHARACTERS characters each.
constexpr int NOTICE_LINES_MAX = 200;
constexpr int NOTICE_LINE_CHARACTERS = 200;
constexpr std::size_t NOTICE_LINE_SIZE = 4 * NOTICE_LINE_CHARACTERS + 1;  // UTF-8, and a zero
struct notice_text {
  int line_count;
  char lines[NOTICE_LINES_MAX][NOTICE_LINE_SIZE];  // without their line ends and trailing blanks
  line_reader reader;
};

// Reads the notice at `path`. Returns 0, or 1 after the message of a file
// that cannot be read or is no such text.
int read_notice(const char* path, notice_text& notice);

void write_rule(std::FILE* out, hdl_language language);

// A comment line of `text`, which starts with the "--" of both languages.
void write_comment(std::FILE* out, hdl_language language, const char* text);

// The header, with the user's notice when `notice` is not null.
void write_notice_header(std::FILE* out, const notice_text* notice, hdl_language language);
