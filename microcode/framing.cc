#include "microcode/framing.h"

#include "common/files.h"
#include "common/message.h"
#include "common/text.h"

#include <cerrno>
#include <cstring>

namespace {

const char* const NOTICE[] = {
    "--  Torvane-6502 Design Kit\n",
    nullptr,  // the language's core
    "--  Copyright (c) the contributors to the Torvane-6502 project\n",
    "--\n",
    "--\n",
    "--  Torvane-6502 Open Hardware Licence\n",
    "--  TERMS AND CONDITIONS FOR USE, COPYING, DISTRIBUTION, AND MODIFICATION\n",
    "--\n",
    "--  1.  You may use, copy and distribute this core, in source form or\n",
    "--      built into hardware, for any purpose and free of charge.\n",
    "--  2.  You may modify this core and distribute the result under these\n",
    "--      same terms, provided that it is clearly marked as modified.\n",
    "--  3.  Every copy in source form keeps this notice, unchanged, at the\n",
    "--      top of each of its files.\n",
    "--  4.  The name of the project may not be used to promote a product\n",
    "--      built with this core without prior written permission.\n",
    "--  5.  This core is provided as is, without warranty of any kind; no\n",
    "--      contributor is liable for any damage arising from its use.\n",
    "--\n",
};

// In UTF-8, the bytes of a character after its first have 10 as their top bits. The pair C3 A9
// thus counts once: C3 masks to C0, A9 to 80.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Text has no control characters but tabs (the CR of a CR LF is no part
// of its line), and a line has at most NOTICE_LINE_CHARACTERS characters.
bool is_notice_line(const char* line, std::size_t length) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Without the cast, a byte from 0x80 on could be negative where char is signed, and would be
    // refused as a control character.
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    if (!is_continuation(c)) ++characters;
  }
  return characters <= NOTICE_LINE_CHARACTERS;
}

// One message serves all three refusals: too many lines, a line too long, and a control character.
int report_no_notice(const char* path) {
  return report_error(about_file(path), "'%s' is no text of at most %d lines of %d characters.",
                      shown_name(path).text, NOTICE_LINES_MAX, NOTICE_LINE_CHARACTERS);
}

int read_notice_lines(std::FILE* file, const char* path, notice_text& notice) {
  start_reading(notice.reader, file);
  notice.line_count = 0;
  for (;;) {
    // A line past the last one is read over the first only to be refused.
    char* line = notice.lines[notice.line_count == NOTICE_LINES_MAX ? 0 : notice.line_count];
    // The limit leaves one byte for the zero: 4 * 200 = 800 bytes of text in an array of 801.
    const line_read read =
        read_line(notice.reader, line, NOTICE_LINE_SIZE - 1, line_ends::line_feed);
    // An empty line also has length 0, but it has a line end; only the end of the input, or a read
    // error, has neither.
    if (read.length == 0 && !read.ended) break;
    std::size_t length = read.length;
    if (length > 0 && line[length - 1] == '\r') --length;  // of a CR LF
    // The CR is already off `length` here, as is_notice_line would refuse it. A 201st line is
    // refused even when it is empty.
    if (notice.line_count == NOTICE_LINES_MAX || read.more || !is_notice_line(line, length))
      return report_no_notice(path);
    // trim_trailing gets no length, so the zero has to be in place first.
    line[length] = '\0';
    trim_trailing(line);
    ++notice.line_count;
  }
  // A read error leaves the loop just as the end of the file does, and only this test tells them
  // apart.
  if (std::ferror(file)) return report_read_failure(path, notice.reader.error);
  return 0;
}

}  // namespace

int read_notice(const char* path, notice_text& notice) {
  std::FILE* file = open_for_reading(path);
  if (file == nullptr)
    return report_open_failure(path, errno, "Error:  Can't open '%s'.", shown_name(path).text);
  // The result is held so that the file is closed after a refusal as well.
  const int result = read_notice_lines(file, path, notice);
  std::fclose(file);
  return result;
}

void write_rule(std::FILE* out, hdl_language language) {
  const std::string_view rule = language == hdl_language::vhdl ? VHDL_RULE_LINE : RULE_LINE;
  std::fwrite(rule.data(), 1, rule.size(), out);
}

void write_comment(std::FILE* out, hdl_language language, const char* text) {
  if (language == hdl_language::verilog) std::fputs("//", out);
  std::fputs(text, out);
}

void write_notice_header(std::FILE* out, const notice_text* notice, hdl_language language) {
  const bool vhdl = language == hdl_language::vhdl;
  write_rule(out, language);
  write_rule(out, language);
  if (notice == nullptr) {
    for (const char* line : NOTICE)
      write_comment(out, language,
                    line != nullptr ? line
                    : vhdl          ? "--  VHDL Torvane-6502 Core\n"
                                    : "--  Verilog Torvane-6502 Core\n");
  } else {
    for (int i = 0; i < notice->line_count; ++i) {
      const char* line = notice->lines[i];
      write_comment(out, language, line[0] == '\0' ? "--" : "--  ");
      std::fputs(line, out);
      std::fputc('\n', out);
    }
  }
  write_rule(out, language);
  write_rule(out, language);
  write_comment(out, language, "--\n");
  write_rule(out, language);
  write_comment(out, language,
                vhdl ? "--  Microcode VHDL file for 6502 CPU.  Created by kelbro_verilog.exe\n"
                     : "--  Microcode Verilog file for 6502 CPU.  Created by kelbro_verilog.exe\n");
  write_rule(out, language);
  std::fputs("\n", out);
}
