#include "opstats/count.h"

#include "common/files.h"
#include "common/message.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Runs of one opcode are common (loops), and incrementing the same counter
// back to back waits for the previous store each time. Consecutive records
// therefore go to different sub-tables, summed at the end of each chunk.
constexpr int SUB_TABLES = 8;

// Records counted into the 32-bit sub-tables before they are added to the
// 64-bit totals; far below what a 32-bit counter holds.
constexpr std::size_t CHUNK_RECORDS = READ_BLOCK_BYTES / RECORD_BYTES;

// A regular log this large is cut into pieces, each read and counted by a
// thread of its own into tables of its own; a smaller one is read on one
// thread, where starting threads would cost more than they gain. A piece is
// no smaller than PIECE_MIN_BYTES either: each thread started costs more
// than the last (their stacks and buffers are mapped one after the other),
// so a 64 MiB log is counted fastest in six pieces, not one per core.
constexpr std::uint64_t PIECES_MIN_BYTES = std::uint64_t{64} << 20;
constexpr std::uint64_t PIECE_MIN_BYTES = std::uint64_t{10} << 20;
// A pipe of 256 KiB rather than the usual 64 KiB: fewer reads and waits
// per byte, in a buffer small enough to stay in the cores' caches.
constexpr std::size_t PIPE_BUFFER_BYTES = std::size_t{1} << 18;

// The end of the last piece: a log that grows while it is read is counted
// up to its end at the time that piece gets there.
constexpr std::uint64_t TO_THE_END = ~std::uint64_t{0};

void count_chunk(const unsigned char* data, std::size_t records, opcode_tally* tally) {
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

constexpr auto PROGRESS_AFTER = std::chrono::seconds(1);
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(250);

void start_progress(count_progress& progress) {
  progress.on_terminal = standard_error_is_terminal();
  progress.bytes.store(0, std::memory_order_relaxed);
  progress.started = progress.shown = std::chrono::steady_clock::now();
  progress.shown_length = 0;
}

// Rewrites the progress line, when it is due, in one write.
void show_progress(count_progress& progress) {
  if (!progress.on_terminal) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - progress.started < PROGRESS_AFTER || now - progress.shown < PROGRESS_EVERY) return;
  progress.shown = now;
  const std::uint64_t bytes = progress.bytes.load(std::memory_order_relaxed);
  char line[96];
  int length = std::snprintf(line, sizeof line, "\rvistal: %llu records counted, %llu MiB read",
                             static_cast<unsigned long long>(bytes / RECORD_BYTES),
                             static_cast<unsigned long long>(bytes >> 20));
  if (length <= 0) return;
  write_to_descriptor(2, line, static_cast<std::size_t>(length));
  progress.shown_length = static_cast<std::size_t>(length);
}

// Blanks the progress line, so that the report starts on a clean line.
void clear_progress(count_progress& progress) {
  if (progress.shown_length == 0) return;
  char blank[96];
  std::memset(blank, ' ', sizeof blank);
  blank[0] = '\r';
  blank[progress.shown_length] = '\r';
  write_to_descriptor(2, blank, progress.shown_length + 1);
  progress.shown_length = 0;
}

// Reads the reader's piece and counts its complete records. A read may end
// in the middle of a record (a pipe, a short read): the part is kept at the
// start of the buffer and completed by the next read. A log cut short while
// it is read is counted as far as it was read.
void count_piece(log_reader& reader) {
  unsigned char* buffer = reader.buffer;
  std::uint64_t at = reader.begin;
  std::size_t held = 0;
  for (;;) {
    std::size_t wanted = READ_BLOCK_BYTES - held;
    if (!reader.stream && reader.end - at < wanted)
      wanted = static_cast<std::size_t>(reader.end - at);
    reader.left_over = held;
    if (wanted == 0) return;
    errno = 0;
    const long long got = reader.stream ? read_stream(reader.log, buffer + held, wanted)
                                        : read_file_at(reader.log, at, buffer + held, wanted);
    if (got < 0) {
      reader.error = errno != 0 ? errno : EIO;
      return;
    }
    if (got == 0) return;
    if (!reader.stream) at += static_cast<std::uint64_t>(got);
    reader.progress->bytes.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
    if (reader.shows_progress) show_progress(*reader.progress);
    const std::size_t have = held + static_cast<std::size_t>(got);
    const std::size_t used = count_records(buffer, have, &reader.tally);
    held = have - used;
    std::memmove(buffer, buffer + used, held);
  }
}

// Sets a reader to the piece [begin, end) of a regular log, or to a stream.
void start_reader(log_reader& reader, std::FILE* log, std::uint64_t begin, std::uint64_t end,
                  bool stream) {
  reader.log = log;
  reader.begin = begin;
  reader.end = end;
  reader.stream = stream;
  reader.tally = {};
  reader.error = 0;
  reader.left_over = 0;
  reader.shows_progress = false;
}

// Counts the whole log on this thread, as its one piece; returns 1.
unsigned count_on_this_thread(std::FILE* log, bool stream, log_reader& reader) {
  start_reader(reader, log, 0, TO_THE_END, stream);
  reader.shows_progress = true;
  count_piece(reader);
  return 1;
}

// The pieces that the counting threads have finished, for the progress line.
struct piece_completion {
  std::mutex lock;
  std::condition_variable finished_one;
  unsigned finished = 0;
};

void finish_piece(piece_completion& completion) {
  {
    std::lock_guard<std::mutex> held(completion.lock);
    ++completion.finished;
  }
  completion.finished_one.notify_one();
}

// Keeps the progress line up to date while `threads` threads count, between
// waits that end the moment the last one is done.
void show_progress_until_done(count_progress& progress, piece_completion& completion,
                              unsigned threads) {
  std::unique_lock<std::mutex> held(completion.lock);
  while (!completion.finished_one.wait_for(held, PROGRESS_EVERY,
                                           [&] { return completion.finished == threads; }))
    show_progress(progress);
}

// Cuts a regular log of `size` bytes into `threads` pieces of whole read
// blocks and counts them on threads of their own. Returns the number of
// pieces.
unsigned count_in_pieces(std::FILE* log, std::uint64_t size, log_readers& readers,
                         unsigned threads) {
  if (threads <= 1) return count_on_this_thread(log, false, readers.reader[0]);
  std::uint64_t piece = (size / threads + READ_BLOCK_BYTES) / READ_BLOCK_BYTES * READ_BLOCK_BYTES;
  unsigned pieces = 0;
  for (std::uint64_t begin = 0; begin < size; begin += piece) {
    std::uint64_t end = size - begin <= piece ? TO_THE_END : begin + piece;
    start_reader(readers.reader[pieces++], log, begin, end, false);
  }
  std::thread workers[READERS_MAX];
  piece_completion completion;
  for (unsigned i = 0; i < pieces; ++i) {
    log_reader& reader = readers.reader[i];
    try {
      workers[i] = std::thread([&reader, &completion] {
        count_piece(reader);
        finish_piece(completion);
      });
      ++readers.threads;
    } catch (const std::system_error&) {
      count_piece(reader);  // no thread to be had: this one reads the piece
    }
  }
  if (readers.progress.on_terminal)
    show_progress_until_done(readers.progress, completion, readers.threads);
  for (unsigned i = 0; i < pieces; ++i)
    if (workers[i].joinable()) workers[i].join();
  return pieces;
}

}  // namespace

void clear_tally(opcode_tally* tally) { std::memset(tally, 0, sizeof *tally); }

std::size_t count_records(const unsigned char* data, std::size_t size, opcode_tally* tally) {
  const std::size_t records = size / RECORD_BYTES;
  for (std::size_t done = 0; done < records; done += CHUNK_RECORDS) {
    const std::size_t left = records - done;
    count_chunk(data + done * RECORD_BYTES, left < CHUNK_RECORDS ? left : CHUNK_RECORDS, tally);
  }
  return records * RECORD_BYTES;
}

unsigned readers_for_this_machine() {
  unsigned cores = std::thread::hardware_concurrency();
  return cores < 1 ? 1 : cores > READERS_MAX ? READERS_MAX : cores;
}

int count_log(std::FILE* log, const char* path, log_readers& readers, unsigned wanted,
              opcode_tally* tally) {
  std::uint64_t size;
  unsigned readers_used;
  readers.threads = 0;
  start_progress(readers.progress);
  for (log_reader& reader : readers.reader) reader.progress = &readers.progress;
  if (!regular_stream(log, &size)) {
    enlarge_pipe(log, PIPE_BUFFER_BYTES);
    readers_used = count_on_this_thread(log, true, readers.reader[0]);
  } else if (size < PIECES_MIN_BYTES) {
    readers_used = count_on_this_thread(log, false, readers.reader[0]);
  } else {
    const std::uint64_t most = size / PIECE_MIN_BYTES;
    if (wanted > most) wanted = static_cast<unsigned>(most);
    readers_used = count_in_pieces(log, size, readers, wanted > READERS_MAX ? READERS_MAX : wanted);
  }
  clear_progress(readers.progress);
  int error = 0;
  readers.left_over = 0;
  for (unsigned i = 0; i < readers_used; ++i) {
    const log_reader& reader = readers.reader[i];
    if (error == 0) error = reader.error;
    readers.left_over += reader.left_over;  // only the last piece ends in a partial record
    for (int opcode = 0; opcode < OPCODE_COUNT; ++opcode)
      tally->count[opcode] += reader.tally.count[opcode];
    tally->total += reader.tally.total;
  }
  return error == 0 ? 0 : report_read_failure(path, error);
}
