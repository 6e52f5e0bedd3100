#include "opstats/report.h"

#include "common/message.h"
#include "opstats/opcode_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char PROGRAM_NAME[] = "vistal";

namespace {

void write_stat_line(const opcode_stat* stat, std::uint64_t total) {
  if (stat->count == 0) {
    if (stat->name != nullptr) std::printf("%-12s ---\n", stat->name);
    return;
  }
  const double percent = static_cast<double>(stat->count) * 100 / static_cast<double>(total);
  if (stat->name != nullptr) {
    std::printf("%-12s %8.4f\n", stat->name, percent);
  } else {
    std::printf("0x%02X         %8.4f\n", stat->opcode, percent);
  }
}

// A field of a comma-separated line, quoted when it holds a comma, a
// quote or a line end (a quote inside doubled).
void write_csv_field(const char* text, std::size_t length) {
  if (std::strcspn(text, ",\"\r\n") >= length) {
    std::fwrite(text, 1, length, stdout);
    return;
  }
  std::putchar('"');
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '"') std::putchar('"');
    std::putchar(text[i]);
  }
  std::putchar('"');
}

// An opcode that ran, or a named one that did not; an unnamed opcode that
// never ran has no line.
void write_csv_line(const opcode_stat* stat, std::uint64_t total) {
  if (stat->count == 0 && stat->name == nullptr) return;
  std::printf("%02X,", stat->opcode);
  if (stat->name != nullptr) {
    const char* blank = std::strchr(stat->name, ' ');  // between the mnemonic and the mode
    write_csv_field(stat->name, static_cast<std::size_t>(blank - stat->name));
    std::putchar(',');
    write_csv_field(blank + 1, std::strlen(blank + 1));
  } else {
    std::putchar(',');
  }
  const double percent = static_cast<double>(stat->count) * 100 / static_cast<double>(total);
  std::printf(",%llu,%.4f\n", static_cast<unsigned long long>(stat->count), percent);
}

}  // namespace

int by_count_descending(const void* a, const void* b) {
  const auto* left = static_cast<const opcode_stat*>(a);
  const auto* right = static_cast<const opcode_stat*>(b);
  if (left->count != right->count) return left->count > right->count ? -1 : 1;
  return left->opcode - right->opcode;
}

void sort_stats(const opcode_tally* tally, opcode_stat stats[OPCODE_COUNT]) {
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    stats[opcode] = {nullptr, opcode, tally->count[opcode]};
  }
  for (const opcode_name& entry : opcode_names) {
    stats[entry.opcode].name = entry.name;
  }
  std::qsort(stats, OPCODE_COUNT, sizeof stats[0], by_count_descending);
}

int write_report(const opcode_tally* tally, const char* path, report_form form) {
  if (tally->total == 0) return report_error(about_file(path), "No instructions to count.");
  opcode_stat stats[OPCODE_COUNT];
  sort_stats(tally, stats);
  if (form == report_form::plain) {
    for (const opcode_stat& stat : stats) write_stat_line(&stat, tally->total);
    return 0;
  }
  std::printf("opcode,mnemonic,mode,count,percent\n");
  for (const opcode_stat& stat : stats) write_csv_line(&stat, tally->total);
  std::printf("total,,,%llu,100.0000\n", static_cast<unsigned long long>(tally->total));
  return 0;
}

int write_log_warnings(const opcode_tally* tally, std::size_t left_over, const char* path) {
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
  return warnings;
}
