#include "opstats/baseline.h"

#include "common/files.h"
#include "common/message.h"
#include "opstats/csv.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view HEADING = "opcode,mnemonic,mode,count,percent";
constexpr int REPORT_CELLS = 5;  // opcode, mnemonic, mode, count, percent; more may follow
constexpr std::size_t CELL_SIZE = 64;

int report_no_line(const baseline_report& baseline, int number) {
  return report_error(at_line_of_file_as_subject(baseline.path, number),
                      "is no line of a vistal --csv report.");
}

// "mnemonic,..." or "mode,...": a report grouped with --by.
const char* grouping_of(std::string_view heading) {
  if (heading.starts_with("mnemonic,count,percent")) return "mnemonic";
  if (heading.starts_with("mode,count,percent")) return "mode";
  return nullptr;
}

bool take_percent(const char* text, double* percent) {
  char* end;
  *percent = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(*percent);
}

// A line of one opcode; false for any other.
bool take_opcode_line(const char* at, baseline_report& baseline) {
  char cells[REPORT_CELLS][CELL_SIZE];
  for (int c = 0; c < REPORT_CELLS; ++c)
    if (!take_csv_cell(at, cells[c], CELL_SIZE, false)) return false;
  const int opcode = opcode_cell(cells[0]);
  return opcode >= 0 && take_percent(cells[4], &baseline.percent[opcode]);
}

int read_report_lines(std::FILE* file, baseline_report& baseline) {
  start_reading(baseline.reader, file);
  for (int number = 1;; ++number) {
    const line_read read =
        read_line(baseline.reader, baseline.line, BASELINE_LINE_SIZE - 1, line_ends::any);
    if (read.length == 0 && !read.ended)  // no total line
      return std::ferror(file) ? report_read_failure(baseline.path, baseline.reader.error)
                               : report_no_line(baseline, number);
    baseline.line[read.length] = '\0';
    const std::string_view line(baseline.line, read.length);
    if (read.more) return report_no_line(baseline, number);
    if (number == 1) {
      if (const char* grouping = grouping_of(line))
        return report_error(about_file(baseline.path),
                            "'%s' is a report by %s (--by); --baseline needs one by opcode.",
                            shown_name(baseline.path).text, grouping);
      if (!line.starts_with(HEADING)) return report_no_line(baseline, number);
      continue;
    }
    if (line.starts_with("total,")) return 0;
    if (!take_opcode_line(baseline.line, baseline)) return report_no_line(baseline, number);
  }
}

}  // namespace

int read_baseline(const char* path, baseline_report& baseline) {
  baseline.path = path;
  for (double& percent : baseline.percent) percent = 0;
  std::FILE* file = open_for_reading(path);
  if (file == nullptr)
    return report_open_failure(path, errno, "Error opening %s.", shown_name(path).text);
  const int result = read_report_lines(file, baseline);
  std::fclose(file);
  return result;
}
