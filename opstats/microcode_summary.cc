#include "opstats/microcode_summary.h"

#include "common/ascii.h"
#include "common/files.h"
#include "common/message.h"
#include "opstats/csv.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view VERILOG_HEADING = "//--,Neumonic,";
constexpr std::string_view VHDL_HEADING = "--,Neumonic,";

// A whole decimal number of clocks; -1 for anything else.
int clocks_of(const char* text) {
  if (*text == '\0' || std::strlen(text) > 6) return -1;
  int value = 0;
  for (; *text != '\0'; ++text) {
    if (!is_digit(*text)) return -1;
    value = value * 10 + (*text - '0');
  }
  return value;
}

// One summary line after its comment mark: the opcode's facts, the first
// line of an opcode kept.
bool take_instruction(const char* at, microcode_summary& summary) {
  for (int c = 0; c < SUMMARY_CELLS; ++c)
    if (!take_csv_cell(at, summary.cells[c], SUMMARY_CELL_SIZE, c == SUMMARY_CELLS - 1))
      return false;
  const int opcode =
      opcode_cell(summary.cells[2][0] == '$' ? summary.cells[2] + 1 : summary.cells[2]);
  const int clocks = clocks_of(summary.cells[4]);
  if (opcode < 0 || clocks < 0) return false;
  instruction_facts& facts = summary.opcodes[opcode];
  if (facts.present) return true;
  facts.present = true;
  facts.clocks = clocks;
  std::strcpy(facts.mnemonic, summary.cells[0]);
  std::strcpy(facts.mode, summary.cells[1]);
  ++summary.instruction_count;
  return true;
}

// The rest of a line longer than the buffer: no line of a summary, and of
// no interest before it.
void skip_rest_of_line(microcode_summary& summary) {
  while (read_line(summary.reader, summary.skipped, SUMMARY_LINE_SIZE - 1, line_ends::any).more) {
  }
}

int read_summary_lines(std::FILE* file, microcode_summary& summary) {
  start_reading(summary.reader, file);
  std::string_view mark;  // the summary's "//--," or "--,", once its heading is read
  for (int number = 1;; ++number) {
    const line_read read =
        read_line(summary.reader, summary.line, SUMMARY_LINE_SIZE - 1, line_ends::any);
    if (read.length == 0 && !read.ended) break;
    summary.line[read.length] = '\0';
    if (read.more) skip_rest_of_line(summary);
    const std::string_view line(summary.line, read.length);
    if (mark.empty()) {
      if (line.starts_with(VERILOG_HEADING)) mark = "//--,";
      if (line.starts_with(VHDL_HEADING)) mark = "--,";
      continue;
    }
    if (!line.starts_with(mark)) return 0;  // the summary ends
    if (read.more || !take_instruction(summary.line + mark.size(), summary))
      return report_error(at_line_of_file_as_subject(summary.path, number),
                          "is no line of an opcode summary.");
  }
  if (std::ferror(file)) return report_read_failure(summary.path, summary.reader.error);
  if (mark.empty())
    return report_error(about_file(summary.path),
                        "'%s' has no opcode summary (no \"//--,Neumonic,\" heading).",
                        shown_name(summary.path).text);
  return 0;
}

}  // namespace

int read_microcode_summary(const char* path, microcode_summary& summary) {
  summary.path = path;
  summary.instruction_count = 0;
  for (instruction_facts& facts : summary.opcodes) facts.present = false;
  std::FILE* file = open_for_reading(path);
  if (file == nullptr)
    return report_open_failure(path, errno, "Error opening %s.", shown_name(path).text);
  const int result = read_summary_lines(file, summary);
  std::fclose(file);
  return result;
}
