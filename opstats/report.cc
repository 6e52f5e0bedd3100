#include "opstats/report.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "opstats/opcode_names.h"

namespace {

// Runs of one opcode are common (loops), and incrementing the same counter
// back to back waits for the previous store each time. Consecutive records
// therefore go to different sub-tables, summed at the end of each chunk.
constexpr int SUB_TABLES = 8;

// Records counted into the 32-bit sub-tables before they are added to the
// 64-bit totals; far below what a 32-bit counter holds.
constexpr std::size_t CHUNK_RECORDS = READ_BLOCK_BYTES / RECORD_BYTES;

unsigned char read_buffer[READ_BLOCK_BYTES];

void count_chunk(const unsigned char* data, std::size_t records,
                 opcode_tally* tally) {
  std::uint32_t sub[SUB_TABLES][OPCODE_COUNT] = {};
  std::size_t r = 0;
  for (; r + SUB_TABLES <= records; r += SUB_TABLES) {
    const unsigned char* group = data + r * RECORD_BYTES;
    for (int t = 0; t < SUB_TABLES; ++t) ++sub[t][group[t * RECORD_BYTES]];
  }
  for (; r < records; ++r) ++sub[0][data[r * RECORD_BYTES]];

  for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode) {
    for (int t = 0; t < SUB_TABLES; ++t) tally->count[opcode] += sub[t][opcode];
  }
  tally->total += records;
}

int by_count_descending(const void* a, const void* b) {
  const auto* left = static_cast<const opcode_stat*>(a);
  const auto* right = static_cast<const opcode_stat*>(b);
  if (left->count != right->count) return left->count > right->count ? -1 : 1;
  return left->opcode - right->opcode;
}

void write_stat_line(const opcode_stat* stat, std::uint64_t total,
                     std::FILE* out) {
  if (stat->count == 0) {
    if (stat->name != nullptr) std::fprintf(out, "%-12s ---\n", stat->name);
    return;
  }
  const double percent = static_cast<double>(stat->count) * 100 /
                         static_cast<double>(total);
  if (stat->name != nullptr) {
    std::fprintf(out, "%-12s %8.4f\n", stat->name, percent);
  } else {
    std::fprintf(out, "0x%02X         %8.4f\n", stat->opcode, percent);
  }
}

}  // namespace

void clear_tally(opcode_tally* tally) {
  std::memset(tally, 0, sizeof *tally);
}

std::size_t count_records(const unsigned char* data, std::size_t size,
                          opcode_tally* tally) {
  const std::size_t records = size / RECORD_BYTES;
  for (std::size_t done = 0; done < records; done += CHUNK_RECORDS) {
    const std::size_t left = records - done;
    count_chunk(data + done * RECORD_BYTES,
                left < CHUNK_RECORDS ? left : CHUNK_RECORDS, tally);
  }
  return records * RECORD_BYTES;
}

int count_log(std::FILE* log, const char* path, opcode_tally* tally,
              std::FILE* out) {
  // A pipe or a device may end a read in the middle of a record: the piece
  // is kept at the start of the buffer and completed by the next read.
  std::size_t held = 0;
  for (;;) {
    errno = 0;
    const std::size_t got =
        std::fread(read_buffer + held, 1, READ_BLOCK_BYTES - held, log);
    if (std::ferror(log)) {
      const char* reason = errno != 0 ? std::strerror(errno) : "read failed";
      std::fprintf(out, "Error:  Cannot read %s (%s).\n", path, reason);
      return 1;
    }
    if (got == 0) return 0;
    const std::size_t have = held + got;
    const std::size_t used = count_records(read_buffer, have, tally);
    held = have - used;
    std::memmove(read_buffer, read_buffer + used, held);
  }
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

int write_report(const opcode_tally* tally, std::FILE* out) {
  if (tally->total == 0) {
    std::fputs("Error:  No instructions to count.\n", out);
    return 1;
  }
  opcode_stat stats[OPCODE_COUNT];
  sort_stats(tally, stats);
  for (const opcode_stat& stat : stats) write_stat_line(&stat, tally->total, out);
  return 0;
}

int run_vistal(int argc, const char* const* argv, std::FILE* out) {
  if (argc != 2) {
    std::fputs("Usage:  vistal <filename>\n", out);
    return 1;
  }
  const char* path = argv[1];
  std::FILE* log = std::fopen(path, "rb");
  if (log == nullptr) {
    std::fprintf(out, "Error opening %s.\n", path);
    return 1;
  }
  // Blocks go straight from the file into read_buffer, not through a
  // second buffer of the C library.
  std::setvbuf(log, nullptr, _IONBF, 0);
  opcode_tally tally;
  clear_tally(&tally);
  const int failed = count_log(log, path, &tally, out);
  std::fclose(log);
  if (failed) return 1;
  return write_report(&tally, out);
}
