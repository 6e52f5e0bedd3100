// Counting an execution log: one 4-byte record per executed instruction,
// the opcode in its first byte. A large regular log is counted in pieces on
// threads of their own, a pipe as it comes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int OPCODE_COUNT = 256;
constexpr int RECORD_BYTES = 4;

// The log is read in blocks of this size into one fixed buffer per reader,
// small enough to stay in its core's cache while it is counted.
constexpr std::size_t READ_BLOCK_BYTES = std::size_t{1} << 18;

// How often each opcode occurs, and the number of records counted.
struct opcode_tally {
  std::uint64_t count[OPCODE_COUNT];
  std::uint64_t total;
};

void clear_tally(opcode_tally* tally);

// Adds the opcodes of the complete records in data[0, size) to `tally` and
// returns the number of bytes they take: size rounded down to a multiple of
// RECORD_BYTES. The rest, a partial record, is left to the caller.
std::size_t count_records(const unsigned char* data, std::size_t size, opcode_tally* tally);

// A large regular log is cut into one piece per core, each read and
// counted by a reader of its own, on a thread of its own.
constexpr unsigned READERS_MAX = 16;

// A line kept up to date on a terminal while a long count runs: records
// counted and MiB read, shown once the count has run for a second, a few
// times a second, and cleared before the report. Never on a file or pipe.
struct count_progress {
  bool on_terminal;                  // standard error is a terminal
  std::atomic<std::uint64_t> bytes;  // read so far by every reader
  std::chrono::steady_clock::time_point started, shown;
  std::size_t shown_length;  // of the line on the terminal, 0 when none is
};

struct log_reader {
  count_progress* progress;  // where its bytes are added up
  bool shows_progress;       // the one reader of a log: it keeps the line up to date
  std::FILE* log;
  std::uint64_t begin, end;  // the piece of a regular file
  bool stream;               // a stream read from where it stands to its end
  opcode_tally tally;
  int error;              // errno of a failed read, 0 if none
  std::size_t left_over;  // bytes of a partial record at the end of the piece
  unsigned char buffer[READ_BLOCK_BYTES];
};

struct log_readers {
  log_reader reader[READERS_MAX];
  count_progress progress;
  unsigned threads;       // the threads that counted pieces of the last log, 0 if none
  std::size_t left_over;  // bytes of the partial record at the end of the last log
};

// Reads `log` to its end and adds its complete records to `tally`; a partial
// record at the end is ignored. A large regular log is cut into `wanted`
// pieces (1 to READERS_MAX), each counted on a thread of its own. A read
// error in any piece is reported, naming `path`, and returns 1.
int count_log(std::FILE* log, const char* path, log_readers& readers, unsigned wanted,
              opcode_tally* tally);

// One reader per core, at most READERS_MAX.
unsigned readers_for_this_machine();
