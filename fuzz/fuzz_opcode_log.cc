// Fuzzes the execution-log counter and the report: the counts must add up
// to the number of complete records, match a plain count of the first bytes,
// come out the same however the log is cut into blocks, and the report must
// show every opcode in the specified line forms, most frequent first.
#include "fuzz/fuzz_support.h"
#include "opstats/opcode_names.h"
#include "opstats/report.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

log_readers readers;

void check_counts(const opcode_tally& tally, const unsigned char* data, std::size_t size) {
  std::uint64_t expected[OPCODE_COUNT] = {};
  for (std::size_t at = 0; at + RECORD_BYTES <= size; at += RECORD_BYTES) ++expected[data[at]];
  std::uint64_t sum = 0;
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    FUZZ_CHECK(tally.count[opcode] == expected[opcode]);
    sum += tally.count[opcode];
  }
  FUZZ_CHECK(tally.total == size / RECORD_BYTES);
  FUZZ_CHECK(sum == tally.total);
}

// Each opcode's name, or null; filled once from the name table.
const char* names[OPCODE_COUNT];

const char* name_of(int opcode) { return names[opcode]; }

// The lines that the report must hold, in the order given by `stats`, and a
// check that this order is by count, largest first.
report_rows rows;

report_sources by_opcode(const opcode_tally& tally) {
  return {&tally, nullptr, nullptr, report_grouping::opcode, false};
}

std::string expected_report(const opcode_tally& tally) {
  build_rows(by_opcode(tally), rows);
  FUZZ_CHECK(rows.count == OPCODE_COUNT);
  std::string report;
  bool seen[OPCODE_COUNT] = {};
  for (int i = 0; i < OPCODE_COUNT; ++i) {
    const report_row& row = rows.rows[i];
    const int opcode = row.first_opcode;
    FUZZ_CHECK(opcode >= 0 && opcode < OPCODE_COUNT && !seen[opcode]);
    seen[opcode] = true;
    FUZZ_CHECK(row.count == tally.count[opcode]);
    FUZZ_CHECK(row.named == (name_of(opcode) != nullptr));
    FUZZ_CHECK(!row.named || std::strcmp(row.name, name_of(opcode)) == 0);
    FUZZ_CHECK(i == 0 || rows.rows[i - 1].count >= row.count);
    char line[64];
    double percent = static_cast<double>(row.count) * 100 / static_cast<double>(tally.total);
    if (row.count > 0 && row.named)
      std::snprintf(line, sizeof line, "%-12s %8.4f\n", name_of(opcode), percent);
    else if (row.count > 0)
      std::snprintf(line, sizeof line, "0x%02X         %8.4f\n", opcode, percent);
    else if (row.named)
      std::snprintf(line, sizeof line, "%-12s ---\n", name_of(opcode));
    else
      line[0] = '\0';
    if (row.count > 0) FUZZ_CHECK(std::strlen(line) == 22);  // 21 characters and the line feed
    report += line;
  }
  return report;
}

}  // namespace

// The counts of the comma-separated report, each line's fields split where
// no quotes hold them: every line five fields, the counts adding up to the
// total line's, which comes last.
bool csv_adds_up(const std::string& report, const opcode_tally& tally) {
  std::uint64_t sum = 0;
  std::size_t start = report.find('\n') + 1;
  for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string fields[5];
    int field = 0;
    bool quoted = false;
    for (std::size_t i = start; i < end; ++i) {
      const char c = report[i];
      if (c == '"')
        quoted = !quoted;
      else if (c == ',' && !quoted && ++field == 5)
        return false;
      else if (c != ',' || quoted)
        fields[field] += c;
    }
    if (field != 4 || quoted) return false;
    if (fields[0] == "total")
      return end + 1 == report.size() && sum == tally.total &&
             fields[3] == std::to_string(tally.total) && fields[4] == "100.0000";
    sum += std::stoull(fields[3]);
  }
  return false;  // no total line
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  capture_stdout();
  for (const opcode_name& entry : opcode_names) {
    FUZZ_CHECK(names[entry.opcode] == nullptr);
    names[entry.opcode] = entry.name;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // The whole input as one block.
  opcode_tally whole;
  clear_tally(&whole);
  FUZZ_CHECK(count_records(data, size, &whole) == size - size % RECORD_BYTES);
  check_counts(whole, data, size);

  // The same input cut at a point that the first byte chooses, the partial
  // record carried over as a reader must carry it.
  opcode_tally pieces;
  clear_tally(&pieces);
  std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  std::size_t used = count_records(data, cut, &pieces);
  count_records(data + used, size - used, &pieces);
  FUZZ_CHECK(std::memcmp(&pieces, &whole, sizeof whole) == 0);

  // The stream reader on the same bytes, through a pipe.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  opcode_tally streamed;
  clear_tally(&streamed);
  begin_stdout();
  {
    pipe_input log(bytes);
    FUZZ_CHECK(count_log(log.file, "log", readers, 2, &streamed) == 0);
  }
  FUZZ_CHECK(end_stdout().empty());
  FUZZ_CHECK(std::memcmp(&streamed, &whole, sizeof whole) == 0);

  begin_stdout();
  const std::string expected = expected_report(whole);
  int result = write_report(by_opcode(whole), rows, "log", report_form::plain);
  const std::string report = end_stdout();
  begin_stdout();
  int csv_result = write_report(by_opcode(whole), rows, "log", report_form::csv);
  const std::string csv = end_stdout();
  if (whole.total == 0) {
    FUZZ_CHECK(result == 1 && report == "Error:  No instructions to count.\n");
    FUZZ_CHECK(csv_result == 1 && csv == report);
  } else {
    FUZZ_CHECK(result == 0 && report == expected);
    FUZZ_CHECK(csv_result == 0 && csv_adds_up(csv, whole));
  }
  return 0;
}
