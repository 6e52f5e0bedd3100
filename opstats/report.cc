#include "opstats/report.h"

#include "common/message.h"
#include "opstats/opcode_names.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

const char PROGRAM_NAME[] = "vistal";

namespace {

// The group of an opcode's name: its mnemonic, its mode, or "?" for an
// opcode that the 6502 does not define.
std::string_view group_of(const char* name, report_grouping by) {
  if (name == nullptr) return "?";
  const std::string_view whole(name);
  const std::size_t blank = whole.find(' ');
  return by == report_grouping::mnemonic ? whole.substr(0, blank) : whole.substr(blank + 1);
}

const char* name_of(int opcode) {
  for (const opcode_name& entry : opcode_names)
    if (entry.opcode == opcode) return entry.name;
  return nullptr;
}

// The row of an opcode: its own, or its group's, made when first met.
report_row& row_for(report_rows& rows, int opcode, const char* name, report_grouping by) {
  char text[ROW_NAME_SIZE];
  if (by == report_grouping::opcode) {
    if (name != nullptr)
      std::snprintf(text, sizeof text, "%s", name);
    else
      std::snprintf(text, sizeof text, "0x%02X", opcode);
  } else {
    const std::string_view group = group_of(name, by);
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(group.size()), group.data());
    for (int i = 0; i < rows.count; ++i)
      if (std::strcmp(rows.rows[i].name, text) == 0) return rows.rows[i];
  }
  report_row& row = rows.rows[rows.count++];
  row = {{}, name != nullptr, opcode, 0, false, 0, -1, 0};
  std::memcpy(row.name, text, sizeof text);
  return row;
}

void add_opcode(const report_sources& sources, report_rows& rows, int opcode) {
  const char* name = name_of(opcode);
  report_row& row = row_for(rows, opcode, name, sources.by);
  const std::uint64_t count = sources.tally->count[opcode];
  row.count += count;
  if (sources.baseline != nullptr) row.baseline += sources.baseline->percent[opcode];
  if (sources.microcode == nullptr || !sources.microcode->opcodes[opcode].present) return;
  const int clocks = sources.microcode->opcodes[opcode].clocks;
  row.has_cycles = true;
  row.cycles += count * static_cast<std::uint64_t>(clocks);
  row.clocks = sources.by == report_grouping::opcode ? clocks : -1;
  rows.total_cycles += count * static_cast<std::uint64_t>(clocks);
}

// A row that the comma-separated report lists: it ran, it is named, or the
// baseline had it.
bool is_listed(const report_row& row) { return row.count > 0 || row.named || row.baseline > 0; }

void write_plain_row(const report_sources& sources, const report_rows& rows,
                     const report_row& row) {
  if (row.count == 0) {
    if (row.named) std::printf("%-12s ---\n", row.name);
    return;
  }
  std::printf("%-12s %8.4f", row.name, percent_of(row.count, sources.tally->total));
  if (sources.microcode != nullptr) {
    if (row.has_cycles)
      std::printf(" %8.4f", percent_of(row.cycles, rows.total_cycles));
    else
      std::printf(" %8s", "-");
  }
  if (sources.counts) std::printf(" %llu", static_cast<unsigned long long>(row.count));
  std::putchar('\n');
}

// A field of a comma-separated line, quoted when it holds a comma, a
// quote or a line end (a quote inside doubled).
void write_csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  std::putchar('"');
  for (char c : text) {
    if (c == '"') std::putchar('"');
    std::putchar(c);
  }
  std::putchar('"');
}

// "HH,MNEMONIC,MODE" of an opcode's row, or the group's name.
void write_csv_name(const report_sources& sources, const report_row& row) {
  if (sources.by != report_grouping::opcode) {
    write_csv_field(row.name);
    return;
  }
  std::printf("%02X,", row.first_opcode);
  if (row.named) {
    const std::string_view name(row.name);
    const std::size_t blank = name.find(' ');
    write_csv_field(name.substr(0, blank));
    std::putchar(',');
    write_csv_field(name.substr(blank + 1));
  } else {
    std::putchar(',');
  }
}

void write_csv_row(const report_sources& sources, const report_rows& rows, const report_row& row) {
  if (!is_listed(row)) return;
  write_csv_name(sources, row);
  const double percent = percent_of(row.count, sources.tally->total);
  std::printf(",%llu,%.4f", static_cast<unsigned long long>(row.count), percent);
  if (sources.microcode != nullptr) {
    if (!row.has_cycles)
      std::printf(",,,");
    else if (row.clocks >= 0)
      std::printf(",%d,%llu,%.4f", row.clocks, static_cast<unsigned long long>(row.cycles),
                  percent_of(row.cycles, rows.total_cycles));
    else
      std::printf(",,%llu,%.4f", static_cast<unsigned long long>(row.cycles),
                  percent_of(row.cycles, rows.total_cycles));
  }
  if (sources.baseline != nullptr) std::printf(",%.4f,%.4f", row.baseline, percent - row.baseline);
  std::putchar('\n');
}

void write_csv_heading(const report_sources& sources) {
  std::fputs(sources.by == report_grouping::opcode     ? "opcode,mnemonic,mode"
             : sources.by == report_grouping::mnemonic ? "mnemonic"
                                                       : "mode",
             stdout);
  std::fputs(",count,percent", stdout);
  if (sources.microcode != nullptr) std::fputs(",cycles_each,cycles,cycle_percent", stdout);
  if (sources.baseline != nullptr) std::fputs(",baseline_percent,change", stdout);
  std::putchar('\n');
}

// "total,,,T,100.0000" and the sums of the further columns that sum.
void write_csv_total(const report_sources& sources, const report_rows& rows) {
  std::printf("total,%s%llu,100.0000", sources.by == report_grouping::opcode ? ",," : "",
              static_cast<unsigned long long>(sources.tally->total));
  if (sources.microcode != nullptr)
    std::printf(",,%llu,%s", static_cast<unsigned long long>(rows.total_cycles),
                rows.total_cycles > 0 ? "100.0000" : "0.0000");
  if (sources.baseline != nullptr) {
    double baseline = 0, change = 0;
    for (int i = 0; i < rows.count; ++i) {
      const report_row& row = rows.rows[i];
      if (!is_listed(row)) continue;
      baseline += row.baseline;
      change += percent_of(row.count, sources.tally->total) - row.baseline;
    }
    std::printf(",%.4f,%.4f", baseline, std::fabs(change) < 0.00005 ? 0.0 : change);
  }
  std::putchar('\n');
}

// A line of the coverage block or of the moves: on standard output after
// the report, or a note about `path` with --csv.
KIT_PRINTF_FORMAT(3, 4)
void write_after_report(const char* path, report_form form, const char* format, ...) {
  char text[MESSAGE_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (form == report_form::plain)
    std::printf("%s\n", text);
  else
    report_note(nullptr, about_file(path), "%s", text);
}

struct move {
  int opcode;
  double before, now;
};

int by_move_descending(const void* a, const void* b) {
  const auto* left = static_cast<const move*>(a);
  const auto* right = static_cast<const move*>(b);
  const double l = std::fabs(left->now - left->before), r = std::fabs(right->now - right->before);
  if (l != r) return l > r ? -1 : 1;
  return left->opcode - right->opcode;
}

}  // namespace

double percent_of(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0 : static_cast<double>(part) * 100 / static_cast<double>(whole);
}

int by_weight_descending(const void* a, const void* b) {
  const auto* left = static_cast<const report_row*>(a);
  const auto* right = static_cast<const report_row*>(b);
  if (left->cycles != right->cycles) return left->cycles > right->cycles ? -1 : 1;
  if (left->count != right->count) return left->count > right->count ? -1 : 1;
  return left->first_opcode - right->first_opcode;
}

void build_rows(const report_sources& sources, report_rows& rows) {
  rows.count = 0;
  rows.total_cycles = 0;
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) add_opcode(sources, rows, opcode);
  std::qsort(rows.rows, static_cast<std::size_t>(rows.count), sizeof rows.rows[0],
             by_weight_descending);
}

int write_report(const report_sources& sources, const report_rows& rows, const char* path,
                 report_form form) {
  if (sources.tally->total == 0) return report_error(about_file(path), "No instructions to count.");
  if (form == report_form::plain) {
    for (int i = 0; i < rows.count; ++i) write_plain_row(sources, rows, rows.rows[i]);
    return 0;
  }
  write_csv_heading(sources);
  for (int i = 0; i < rows.count; ++i) write_csv_row(sources, rows, rows.rows[i]);
  write_csv_total(sources, rows);
  return 0;
}

void write_coverage(const report_sources& sources, const char* path, report_form form) {
  const microcode_summary& microcode = *sources.microcode;
  int ran = 0;
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode)
    if (microcode.opcodes[opcode].present && sources.tally->count[opcode] > 0) ++ran;
  if (form == report_form::plain) std::putchar('\n');
  write_after_report(path, form, "coverage: %d of %d instructions ran", ran,
                     microcode.instruction_count);
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    const instruction_facts& facts = microcode.opcodes[opcode];
    if (facts.present && sources.tally->count[opcode] == 0)
      write_after_report(path, form, "never ran: %s %s $%02X", shown_name(facts.mnemonic).text,
                         shown_name(facts.mode).text, opcode);
  }
}

int write_moves(const report_sources& sources, double threshold, const char* path,
                report_form form) {
  move moves[OPCODE_COUNT];
  int count = 0;
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    const double now = percent_of(sources.tally->count[opcode], sources.tally->total);
    const double before = sources.baseline->percent[opcode];
    if (std::fabs(now - before) > threshold) moves[count++] = {opcode, before, now};
  }
  std::qsort(moves, static_cast<std::size_t>(count), sizeof moves[0], by_move_descending);
  if (count > 0 && form == report_form::plain) std::putchar('\n');
  for (int i = 0; i < count; ++i) {
    char name[ROW_NAME_SIZE];
    const char* known = name_of(moves[i].opcode);
    if (known != nullptr)
      std::snprintf(name, sizeof name, "%s", known);
    else
      std::snprintf(name, sizeof name, "0x%02X", moves[i].opcode);
    write_after_report(path, form, "moved: %-12s %8.4f -> %8.4f (%+.4f)", name, moves[i].before,
                       moves[i].now, moves[i].now - moves[i].before);
  }
  return count;
}

int write_log_warnings(const opcode_tally* tally, std::size_t left_over, const char* path,
                       const microcode_summary* microcode) {
  int warnings = 0;
  if (left_over == 1)
    warnings += report_warning(
        nullptr, about_file(path),
        "'%s' ends in a piece of 1 byte, not a whole 4-byte record; it is not counted.",
        shown_name(path).text);
  else if (left_over > 1)
    warnings += report_warning(
        nullptr, about_file(path),
        "'%s' ends in a piece of %zu bytes, not a whole 4-byte record; it is not counted.",
        shown_name(path).text, left_over);
  std::uint64_t undefined = tally->total;
  for (const opcode_name& entry : opcode_names) undefined -= tally->count[entry.opcode];
  if (undefined * 10 > tally->total)
    warnings += report_warning(
        nullptr, about_file(path),
        "%llu of %llu records (%.1f %%) hold opcodes that the 6502 does not define; is '%s' a "
        "log of 4-byte records?",
        static_cast<unsigned long long>(undefined), static_cast<unsigned long long>(tally->total),
        100.0 * static_cast<double>(undefined) / static_cast<double>(tally->total),
        shown_name(path).text);
  for (int opcode = 0; microcode != nullptr && opcode < OPCODE_COUNT; ++opcode) {
    const std::uint64_t count = tally->count[opcode];
    if (count == 0 || microcode->opcodes[opcode].present) continue;
    warnings +=
        report_warning(nullptr, about_file(path),
                       "opcode $%02X ran %llu %s; the microcode has no instruction for it.", opcode,
                       static_cast<unsigned long long>(count), count == 1 ? "time" : "times");
  }
  return warnings;
}
