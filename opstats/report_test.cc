#include "opstats/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

log_readers readers;  // too large for the stack

report_rows rows;  // filled for each report

report_sources by_opcode(const opcode_tally& tally) {
  return {&tally, nullptr, nullptr, report_grouping::opcode, false};
}

std::string report_text(const opcode_tally& tally, int* status,
                        report_form form = report_form::plain) {
  const report_sources sources = by_opcode(tally);
  build_rows(sources, rows);
  testing::internal::CaptureStdout();
  *status = write_report(sources, rows, "run.log", form);
  return testing::internal::GetCapturedStdout();
}

TEST(BuildRows, LargestCountFirstAndEqualCountsByOpcode) {
  opcode_tally tally;
  clear_tally(&tally);
  tally.count[0xFF] = 1;
  tally.count[0xA9] = 5;
  tally.count[0x02] = 5;
  tally.count[0x00] = 7;
  tally.total = 18;
  build_rows(by_opcode(tally), rows);

  ASSERT_EQ(rows.count, OPCODE_COUNT);
  const int leading[] = {0x00, 0x02, 0xA9, 0xFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows.rows[i].first_opcode, leading[i]) << i;
  EXPECT_EQ(rows.rows[0].count, 7u);
  EXPECT_STREQ(rows.rows[0].name, "BRK IMP");
  EXPECT_FALSE(rows.rows[1].named);
  EXPECT_STREQ(rows.rows[1].name, "0x02");
  EXPECT_STREQ(rows.rows[2].name, "LDA IMM");
  EXPECT_FALSE(rows.rows[3].named);
  // The opcodes that never occur follow in ascending order.
  int previous = -1;
  for (int i = 4; i < OPCODE_COUNT; ++i) {
    EXPECT_EQ(rows.rows[i].count, 0u);
    EXPECT_GT(rows.rows[i].first_opcode, previous);
    previous = rows.rows[i].first_opcode;
  }
}

TEST(ByWeightDescending, CyclesThenCountThenOpcodeWhateverTheInputOrder) {
  // The rows are built in opcode order, which an order-keeping sort would
  // leave as it is; a shuffled array shows the rule itself.
  report_row shuffled[OPCODE_COUNT];
  for (int i = 0; i < OPCODE_COUNT; ++i) {
    int opcode = (i * 97 + 13) % OPCODE_COUNT;  // 97 is prime to 256: every opcode once
    shuffled[i] = {{},     false,
                   opcode, static_cast<std::uint64_t>(opcode % 3),
                   false,  static_cast<std::uint64_t>(opcode % 5 == 0 ? opcode % 7 : 0),
                   -1,     0};
  }
  std::qsort(shuffled, OPCODE_COUNT, sizeof shuffled[0], by_weight_descending);
  for (int i = 1; i < OPCODE_COUNT; ++i) {
    const report_row& before = shuffled[i - 1];
    const report_row& after = shuffled[i];
    EXPECT_TRUE(before.cycles > after.cycles ||
                (before.cycles == after.cycles &&
                 (before.count > after.count ||
                  (before.count == after.count && before.first_opcode < after.first_opcode))))
        << i << ": " << before.first_opcode << " before " << after.first_opcode;
  }
}

struct line_case {
  int opcode;
  std::uint64_t count;
  std::uint64_t total;
  const char* line;
};

TEST(WriteReport, LineFormsAndPercentages) {
  // The rest of each total goes to opcode 0x03, which has no name.
  const line_case cases[] = {
      {0xA9, 2, 3, "LDA IMM       66.6667\n"},
      {0x00, 1, 3, "BRK IMP       33.3333\n"},
      {0x94, 1, 1, "STY Z-PAGE,X 100.0000\n"},
      {0xB1, 1, 8, "LDA (IND),Y   12.5000\n"},
      {0x6C, 1, 256, "JMP (IND)      0.3906\n"},
      {0xEA, 1, 3000000, "NOP IMP        0.0000\n"},
      {0xEA, 999999, 1000000, "NOP IMP       99.9999\n"},
      {0x02, 1, 1, "0x02         100.0000\n"},
      {0xFF, 1, 4, "0xFF          25.0000\n"},
      {0x80, 1, 7, "0x80          14.2857\n"},
      // Counts beyond 32 bits.
      {0xA9, 3ull << 31, 1ull << 33, "LDA IMM       75.0000\n"},
      {0x03, 5ull << 32, 5ull << 32, "0x03         100.0000\n"},
  };
  for (const line_case& c : cases) {
    opcode_tally tally;
    clear_tally(&tally);
    tally.count[c.opcode] = c.count;
    tally.count[0x03] += c.total - c.count;
    tally.total = c.total;
    int status = -1;
    const std::string text = report_text(tally, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(("\n" + text).find(std::string("\n") + c.line), std::string::npos)
        << c.line << "in:\n"
        << text;
  }
}

TEST(WriteReport, NamedOpcodesThatNeverOccurGetADash) {
  opcode_tally tally;
  clear_tally(&tally);
  tally.count[0x02] = 1;
  tally.total = 1;
  int status = -1;
  const std::string text = report_text(tally, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.substr(0, 22), "0x02         100.0000\n");
  EXPECT_EQ(text.substr(22, 51), "BRK IMP      ---\nORA (IND,X)  ---\nORA Z-PAGE   ---\n");
  EXPECT_EQ(text.find("0x"), 0u);
  EXPECT_EQ(text.find("0x", 1), std::string::npos);
}

TEST(WriteReport, NothingCountedIsAnError) {
  opcode_tally tally;
  clear_tally(&tally);
  int status = -1;
  EXPECT_EQ(report_text(tally, &status), "Error:  No instructions to count.\n");
  EXPECT_EQ(status, 1);
}

TEST(CountLog, ASecondLogInTheSameProcessStartsClean) {
  // In the working folder, which the run of all tests in one process has to
  // itself.
  const std::string path = "CountLog.ASecondLogInTheSameProcessStartsClean.log";
  std::FILE* log = std::fopen(path.c_str(), "wb");
  const unsigned char data[] = {0x20, 0, 0, 0, 0x60, 0, 0, 0, 0x60, 9, 9, 9, 0x20};
  std::fwrite(data, 1, sizeof data, log);
  std::fclose(log);

  std::string texts[2];
  for (std::string& text : texts) {
    log = std::fopen(path.c_str(), "rb");
    opcode_tally tally;
    clear_tally(&tally);
    EXPECT_EQ(count_log(log, path.c_str(), readers, 2, &tally), 0);
    std::fclose(log);
    int status = -1;
    text = report_text(tally, &status);
    EXPECT_EQ(status, 0);
  }
  std::remove(path.c_str());
  EXPECT_EQ(texts[0].substr(0, 44), "RTS IMP       66.6667\nJSR ABS       33.3333\n");
  EXPECT_EQ(texts[1], texts[0]);
}

// What makes a report doubtful, said after it: a partial record at the end,
// and more than a tenth of the records with opcodes the 6502 does not define.
TEST(LogWarnings, APartialRecordAndUndefinedOpcodes) {
  struct {
    std::size_t left_over;
    int defined, undefined;  // records of LDA IMM and of opcode 02
    std::string warnings;
  } cases[] = {
      {0, 9, 1, ""},
      {1, 9, 0,
       "x.log: warning: 'x.log' ends in a piece of 1 byte, not a whole 4-byte record; it is not "
       "counted.\n"},
      {3, 9, 1,
       "x.log: warning: 'x.log' ends in a piece of 3 bytes, not a whole 4-byte record; it is not "
       "counted.\n"},
      {2, 8, 2,
       "x.log: warning: 'x.log' ends in a piece of 2 bytes, not a whole 4-byte record; it is not "
       "counted.\n"
       "x.log: warning: 2 of 10 records (20.0 %) hold opcodes that the 6502 does not define; is "
       "'x.log' a log of 4-byte records?\n"},
      {0, 2, 1,
       "x.log: warning: 1 of 3 records (33.3 %) hold opcodes that the 6502 does not define; is "
       "'x.log' a log of 4-byte records?\n"},
  };
  for (const auto& c : cases) {
    opcode_tally tally;
    clear_tally(&tally);
    tally.count[0xA9] = static_cast<std::uint64_t>(c.defined);
    tally.count[0x02] = static_cast<std::uint64_t>(c.undefined);
    tally.total = static_cast<std::uint64_t>(c.defined + c.undefined);
    testing::internal::CaptureStderr();
    write_log_warnings(&tally, c.left_over, "x.log", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.left_over;
  }
}

}  // namespace
