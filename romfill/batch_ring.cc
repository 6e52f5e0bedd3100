#include "romfill/batch_ring.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Batch n of a text lives in slots[n % RING_BATCHES].
batch slots[RING_BATCHES];

constexpr std::uint64_t OPEN = ~std::uint64_t{0};  // `end` while batches may still come

enum class ring_mode {
  single,     // no thread yet: the first batch is kept until a second comes
  threaded,   // formatter threads and a writer thread take the batches
  unthreaded  // no thread could be started: each batch is done on submit
};

struct batch_ring {
  std::FILE* file;
  batch_formatter format;
  const void* context;
  ring_mode mode;
  std::atomic<bool> failed;
  std::atomic<bool> dropping;  // the text failed: nothing more is formatted or written
  int formatter_count;
  std::thread formatters[FORMATTERS_MAX];
  std::thread writer;
  std::uint64_t filled;  // batches the caller has handed on
  // Where the batches are, shared with the threads: those before
  // `submitted` are theirs to format, and those before `written` are
  // written; formatted[slot] is one more than the number of the last batch
  // formatted in that slot. Each formatter takes the next number from
  // `next_ticket`. `end` is the number of batches once the text is
  // finishing, OPEN until then.
  std::atomic<std::uint64_t> submitted;
  std::atomic<std::uint64_t> next_ticket;
  std::atomic<std::uint64_t> formatted[RING_BATCHES];
  std::atomic<std::uint64_t> written;
  std::atomic<std::uint64_t> end;
  // A thread that has waited for SPIN_TIME sleeps on `changed`; `sleepers`
  // counts them.
  std::atomic<int> sleepers;
  std::mutex lock;
  std::condition_variable changed;
};

batch_ring ring;

batch& slot_of(std::uint64_t number) { return slots[number % RING_BATCHES]; }

// Sleeps until ready() holds. The sleeper is counted before ready() is
// looked at under the lock, so that a change made after that look finds it
// and wakes it.
template <typename Ready>
void sleep_until(Ready ready) {
  ring.sleepers.fetch_add(1);
  {
    std::unique_lock<std::mutex> held(ring.lock);
    ring.changed.wait(held, ready);
  }
  ring.sleepers.fetch_sub(1);
}

// Waits until ready() holds: first by looking again and again, giving the
// core away in between, then asleep.
template <typename Ready>
void await(Ready ready) {
  const auto give_up = std::chrono::steady_clock::now() + SPIN_TIME;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= give_up) {
      sleep_until(ready);
      return;
    }
    std::this_thread::yield();
  }
}

// Called after every change to the ring's counters: wakes the sleepers, if
// there are any.
void ring_changed() {
  if (ring.sleepers.load() == 0) return;
  std::lock_guard<std::mutex> held(ring.lock);
  ring.changed.notify_all();
}

void write_text(const batch& b) {
  if (ring.failed || ring.dropping) return;
  if (std::fwrite(b.text, 1, b.text_length, ring.file) != b.text_length) ring.failed = true;
}

void format_and_write(batch& b) {
  ring.format(b, ring.context);
  write_text(b);
}

// A formatter thread: formats the batches its tickets name until the text
// ends.
void format_batches() {
  for (;;) {
    const std::uint64_t number = ring.next_ticket.fetch_add(1);
    await([&] { return number < ring.submitted || number >= ring.end; });
    if (number >= ring.submitted) return;  // the text ended before this batch
    if (!ring.dropping) ring.format(slot_of(number), ring.context);
    ring.formatted[number % RING_BATCHES] = number + 1;
    ring_changed();
  }
}

// The writer thread: writes the formatted batches in their order until the
// text ends.
void write_batches() {
  for (std::uint64_t number = 0;; ++number) {
    std::atomic<std::uint64_t>& formatted = ring.formatted[number % RING_BATCHES];
    await([&] { return formatted == number + 1 || number >= ring.end; });
    if (formatted != number + 1) return;  // every batch written
    write_text(slot_of(number));
    ring.written = number + 1;
    ring_changed();
  }
}

// The reading thread and the writer have a core each; formatters take the
// rest, up to FORMATTERS_MAX.
int formatters_for_this_machine() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  int spare = cores > 3 ? cores - 2 : 1;
  return spare < FORMATTERS_MAX ? spare : FORMATTERS_MAX;
}

// The threads end once the batches handed to them are done.
void stop_threads() {
  ring.end = ring.submitted.load();
  ring_changed();
  for (int i = 0; i < ring.formatter_count; ++i) ring.formatters[i].join();
  if (ring.writer.joinable()) ring.writer.join();
  ring.formatter_count = 0;
}

// Starts the writer and the formatters, which wait for batches given to
// them; false when not even one of each could be started (those started are
// stopped again).
bool start_threads() {
  int wanted = formatters_for_this_machine();
  try {
    ring.writer = std::thread(write_batches);
    for (; ring.formatter_count < wanted; ++ring.formatter_count)
      ring.formatters[ring.formatter_count] = std::thread(format_batches);
  } catch (const std::system_error&) {
    if (ring.formatter_count == 0) {
      stop_threads();
      return false;
    }
  }
  return true;
}

void give_to_threads() {
  ring.submitted = ring.filled;
  ring_changed();
}

}  // namespace

void start_batches(std::FILE* file, batch_formatter format, const void* context) {
  ring.file = file;
  ring.format = format;
  ring.context = context;
  ring.mode = ring_mode::single;
  ring.failed = false;
  ring.dropping = false;
  ring.formatter_count = 0;
  ring.filled = 0;
  ring.submitted = ring.next_ticket = ring.written = 0;
  for (std::atomic<std::uint64_t>& formatted : ring.formatted) formatted = 0;
  ring.end = OPEN;
}

batch& next_batch() {
  const std::uint64_t number = ring.filled;
  if (ring.mode == ring_mode::threaded) await([&] { return number < ring.written + RING_BATCHES; });
  batch& b = slot_of(number);
  b.number = number;
  return b;
}

void submit_batch() {
  const std::uint64_t number = ring.filled++;
  switch (ring.mode) {
    case ring_mode::threaded:
      give_to_threads();
      return;
    case ring_mode::single:
      if (number == 0) return;  // kept: a text of one batch needs no thread
      if (start_threads()) {
        ring.mode = ring_mode::threaded;
        give_to_threads();
        return;
      }
      ring.mode = ring_mode::unthreaded;
      format_and_write(slot_of(0));
      [[fallthrough]];
    case ring_mode::unthreaded:
      format_and_write(slot_of(number));
  }
}

bool batches_failed() { return ring.failed; }

bool finish_batches(bool keep) {
  if (!keep) ring.dropping = true;
  if (ring.mode == ring_mode::threaded)
    stop_threads();
  else if (ring.mode == ring_mode::single && ring.filled == 1)
    format_and_write(slot_of(0));
  return !ring.failed;
}
