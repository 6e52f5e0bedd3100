#include "opstats/report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

log_readers readers;  // too large for the stack

using bytes = std::vector<unsigned char>;

std::string report_text(const opcode_tally& tally, int* status,
                        report_form form = report_form::plain) {
  testing::internal::CaptureStdout();
  *status = write_report(&tally, "run.log", form);
  return testing::internal::GetCapturedStdout();
}

bytes run_of(unsigned char opcode, int records) {
  bytes data;
  for (int r = 0; r < records; ++r) data.insert(data.end(), {opcode, 0, 0, 0});
  return data;
}

struct count_case {
  const char* what;
  bytes data;
  std::size_t counted_bytes;
  std::vector<std::pair<int, std::uint64_t>> counts;  // every nonzero count
};

TEST(CountRecords, CountsTheFirstByteOfEveryCompleteRecord) {
  const count_case cases[] = {
      {"empty", {}, 0, {}},
      {"shorter than a record", {0xA9, 0xA9, 0xA9}, 0, {}},
      {"one record", {0xA9, 1, 2, 3}, 4, {{0xA9, 1}}},
      {"trailing piece ignored", {0x60, 0, 0, 0, 0x4C, 0x4C}, 4, {{0x60, 1}}},
      {"other bytes never count",
       {0xEA, 0xA9, 0xA9, 0xA9, 0xEA, 0x02, 0x02, 0x02, 0x00, 0xEA, 0xEA, 0xEA},
       12,
       {{0x00, 1}, {0xEA, 2}}},
      {"a run of one opcode over several groups of records",
       run_of(0xCA, 19),
       19 * RECORD_BYTES,
       {{0xCA, 19}}},
      {"lowest and highest opcode",
       {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0},
       8,
       {{0x00, 1}, {0xFF, 1}}},
  };
  for (const count_case& c : cases) {
    opcode_tally tally;
    clear_tally(&tally);
    EXPECT_EQ(count_records(c.data.data(), c.data.size(), &tally), c.counted_bytes) << c.what;
    std::uint64_t expected[OPCODE_COUNT] = {};
    std::uint64_t expected_total = 0;
    for (const auto& [opcode, count] : c.counts) {
      expected[opcode] = count;
      expected_total += count;
    }
    for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
      EXPECT_EQ(tally.count[opcode], expected[opcode]) << c.what << " " << opcode;
    }
    EXPECT_EQ(tally.total, expected_total) << c.what;
  }
}

TEST(CountRecords, AgreesWithARecordByRecordCountAtEveryLength) {
  unsigned state = 12345;
  bytes data(4 * 70 + 3);
  for (unsigned char& b : data) {
    state = state * 1103515245 + 12345;
    b = static_cast<unsigned char>(state >> 24) & 0x0F;  // few values: many runs
  }
  for (std::size_t size = 0; size <= data.size(); ++size) {
    opcode_tally tally;
    clear_tally(&tally);
    EXPECT_EQ(count_records(data.data(), size, &tally), size / 4 * 4);
    std::uint64_t expected[OPCODE_COUNT] = {};
    for (std::size_t at = 0; at + 4 <= size; at += 4) ++expected[data[at]];
    for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
      ASSERT_EQ(tally.count[opcode], expected[opcode]) << size << " " << opcode;
    }
    EXPECT_EQ(tally.total, size / 4);
  }
}

TEST(CountRecords, AddsToWhatWasCountedBefore) {
  const unsigned char data[] = {0xE8, 0, 0, 0, 0xC8, 0, 0, 0};
  opcode_tally tally;
  clear_tally(&tally);
  count_records(data, sizeof data, &tally);
  count_records(data, 4, &tally);
  EXPECT_EQ(tally.count[0xE8], 2u);
  EXPECT_EQ(tally.count[0xC8], 1u);
  EXPECT_EQ(tally.total, 3u);
}

// Opcode of record r in the generated logs: every value, unevenly mixed.
unsigned char pattern_opcode(std::size_t r) {
  return static_cast<unsigned char>((r * r + 7 * r) % 253 + (r % 5 == 0 ? 3 : 0));
}

TEST(CountLog, CountsAcrossReadBlocksAndIgnoresTheTrailingPiece) {
  // Two full blocks, then a part of one that ends in half a record.
  const std::size_t records = 2 * READ_BLOCK_BYTES / RECORD_BYTES + 12345;
  std::FILE* log = std::tmpfile();
  std::uint64_t expected[OPCODE_COUNT] = {};
  for (std::size_t r = 0; r < records; ++r) {
    const unsigned char record[RECORD_BYTES] = {pattern_opcode(r), 0xA9, 0x00,
                                                static_cast<unsigned char>(r)};
    std::fwrite(record, 1, sizeof record, log);
    ++expected[record[0]];
  }
  const unsigned char piece[] = {0x02, 0x02};
  std::fwrite(piece, 1, sizeof piece, log);
  std::rewind(log);

  opcode_tally tally;
  clear_tally(&tally);
  testing::internal::CaptureStdout();
  EXPECT_EQ(count_log(log, "log", readers, 2, &tally), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::fclose(log);

  EXPECT_EQ(tally.total, records);
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    EXPECT_EQ(tally.count[opcode], expected[opcode]) << opcode;
  }
}

// A device that delivers `good` bytes of BRK records, then fails: a
// terminal in raw mode whose other side writes them and goes away, after
// which reading it gives EIO. The other side goes only once `read_so_far`
// (the readers' count of bytes) says that all of them were read: a
// terminal that closes drops what it still holds.
struct failing_device {
  std::FILE* log = nullptr;
  std::thread writer;

  failing_device(std::size_t good, std::atomic<std::uint64_t>& read_so_far) {
    read_so_far.store(0);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    int side = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(side, 0);
    termios raw;
    tcgetattr(side, &raw);
    cfmakeraw(&raw);
    tcsetattr(side, TCSANOW, &raw);
    log = fdopen(master, "rb");
    writer = std::thread([side, good, &read_so_far] {
      static const char zeros[4096] = {};
      for (std::size_t left = good; left != 0;) {
        ssize_t done = write(side, zeros, left < sizeof zeros ? left : sizeof zeros);
        if (done <= 0) break;
        left -= static_cast<std::size_t>(done);
      }
      tcdrain(side);
      for (int waited = 0; read_so_far.load() < good && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      close(side);
    });
  }
  ~failing_device() {
    writer.join();
    std::fclose(log);
  }
};

TEST(CountLog, AReadErrorPartWayFailsWithOneMessage) {
  for (std::size_t good : {std::size_t{0}, std::size_t{6}, READ_BLOCK_BYTES + 8}) {
    failing_device device(good, readers.progress.bytes);
    opcode_tally tally;
    clear_tally(&tally);
    testing::internal::CaptureStdout();
    EXPECT_EQ(count_log(device.log, "dev.log", readers, 2, &tally), 1) << good;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:  Can't read 'dev.log' (Input/output error).\n")
        << good;
    EXPECT_EQ(tally.total, good / RECORD_BYTES) << good;
  }
}

// A regular log large enough to be counted in pieces: 66 MiB of whole
// blocks and a partial record, with the counts it holds.
constexpr int LARGE_LOG_BLOCKS = (66 << 20) / READ_BLOCK_BYTES;
struct large_log {
  std::FILE* file;
  std::uint64_t expected[OPCODE_COUNT];
  std::uint64_t records;
};

large_log make_large_log() {
  large_log log = {std::tmpfile(), {}, 0};
  static unsigned char block[READ_BLOCK_BYTES];
  for (std::size_t r = 0; r < READ_BLOCK_BYTES / RECORD_BYTES; ++r)
    block[r * RECORD_BYTES] = pattern_opcode(r);
  for (int b = 0; b < LARGE_LOG_BLOCKS; ++b) {
    std::fwrite(block, 1, sizeof block, log.file);
    for (std::size_t r = 0; r < READ_BLOCK_BYTES / RECORD_BYTES; ++r)
      ++log.expected[block[r * RECORD_BYTES]];
  }
  log.records = LARGE_LOG_BLOCKS * (READ_BLOCK_BYTES / RECORD_BYTES);
  std::fwrite("\x01\x02", 1, 2, log.file);
  std::fflush(log.file);
  return log;
}

// While set, a read of the log's bytes at FAIL_AT fails as a disk would.
std::atomic<long long> fail_at{-1};

}  // namespace

// The reads of the test program go through here, so that a piece of a log
// can be made to fail wherever it lies.
extern "C" {
using pread_call = ssize_t (*)(int, void*, std::size_t, off_t);
ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) {
  static const auto real = reinterpret_cast<pread_call>(dlsym(RTLD_NEXT, "pread"));
  const long long failing = fail_at.load();
  if (failing >= offset && failing < offset + static_cast<long long>(size)) {
    errno = EIO;
    return -1;
  }
  return real(fd, buffer, size, offset);
}
ssize_t pread64(int fd, void* buffer, std::size_t size, off_t offset) {
  return pread(fd, buffer, size, offset);
}
ssize_t __pread_chk(int fd, void* buffer, std::size_t size, off_t offset, std::size_t) {
  return pread(fd, buffer, size, offset);
}
}

namespace {

TEST(CountLog, ALargeLogIsCountedInPiecesOnSeveralThreads) {
  large_log log = make_large_log();
  opcode_tally tally;
  clear_tally(&tally);
  EXPECT_EQ(count_log(log.file, "big.log", readers, 4, &tally), 0);
  EXPECT_GE(readers.threads, 2u) << "the log was not counted on several threads";
  EXPECT_EQ(tally.total, log.records);
  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode)
    EXPECT_EQ(tally.count[opcode], log.expected[opcode]) << opcode;
  std::fclose(log.file);
}

// A read error in the first, a middle or the last piece fails the count
// with one message.
TEST(CountLog, AReadErrorInAnyPieceFailsWithOneMessage) {
  large_log log = make_large_log();
  const long long block = READ_BLOCK_BYTES;
  for (long long at : {10LL, LARGE_LOG_BLOCKS / 2 * block + 5, LARGE_LOG_BLOCKS * block - 1}) {
    fail_at = at;
    opcode_tally tally;
    clear_tally(&tally);
    testing::internal::CaptureStdout();
    EXPECT_EQ(count_log(log.file, "big.log", readers, 3, &tally), 1) << at;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:  Can't read 'big.log' (Input/output error).\n")
        << at;
    EXPECT_GE(readers.threads, 2u);
  }
  fail_at = -1;
  std::fclose(log.file);
}

TEST(SortStats, LargestCountFirstAndEqualCountsByOpcode) {
  opcode_tally tally;
  clear_tally(&tally);
  tally.count[0xFF] = 1;
  tally.count[0xA9] = 5;
  tally.count[0x02] = 5;
  tally.count[0x00] = 7;
  tally.total = 18;
  opcode_stat stats[OPCODE_COUNT];
  sort_stats(&tally, stats);

  const int leading[] = {0x00, 0x02, 0xA9, 0xFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stats[i].opcode, leading[i]) << i;
  EXPECT_EQ(stats[0].count, 7u);
  EXPECT_STREQ(stats[0].name, "BRK IMP");
  EXPECT_EQ(stats[1].name, nullptr);
  EXPECT_STREQ(stats[2].name, "LDA IMM");
  EXPECT_EQ(stats[3].name, nullptr);
  // The opcodes that never occur follow in ascending order.
  int previous = -1;
  for (int i = 4; i < OPCODE_COUNT; ++i) {
    EXPECT_EQ(stats[i].count, 0u);
    EXPECT_GT(stats[i].opcode, previous);
    previous = stats[i].opcode;
  }
}

TEST(ByCountDescending, PutsEqualCountsInAscendingOrderOfOpcodeWhateverTheInputOrder) {
  // The report's array is built in opcode order, which an order-keeping sort
  // would leave as it is; a shuffled one shows the rule itself.
  opcode_stat stats[OPCODE_COUNT];
  for (int i = 0; i < OPCODE_COUNT; ++i) {
    int opcode = (i * 97 + 13) % OPCODE_COUNT;  // 97 is prime to 256: every opcode once
    stats[i] = {nullptr, opcode, static_cast<std::uint64_t>(opcode % 3)};
  }
  std::qsort(stats, OPCODE_COUNT, sizeof stats[0], by_count_descending);
  for (int i = 1; i < OPCODE_COUNT; ++i) {
    const opcode_stat& before = stats[i - 1];
    const opcode_stat& after = stats[i];
    EXPECT_TRUE(before.count > after.count ||
                (before.count == after.count && before.opcode < after.opcode))
        << i << ": " << before.opcode << " before " << after.opcode;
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

}  // namespace

namespace {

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
    write_log_warnings(&tally, c.left_over, "x.log");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.left_over;
  }
}

}  // namespace
