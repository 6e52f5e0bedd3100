#include "opstats/count.h"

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

}  // namespace
