#include "romfill/batch_ring.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Batch n of a text lives in slots[n % RING_BATCHES].
batch slots[RING_BATCHES];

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
  // Shared with the threads, under `lock`. Batches before `written` are
  // written, those before `taken` are with a formatter or formatted, those
  // before `submitted` are filled and theirs to take.
  std::mutex lock;
  std::condition_variable changed;
  std::uint64_t submitted;
  std::uint64_t taken;
  std::uint64_t written;
  bool formatted[RING_BATCHES];
  bool finishing;
};

batch_ring ring;

batch& slot_of(std::uint64_t number) { return slots[number % RING_BATCHES]; }

void write_text(const batch& b) {
  if (ring.failed || ring.dropping) return;
  if (std::fwrite(b.text, 1, b.text_length, ring.file) != b.text_length) ring.failed = true;
}

void format_and_write(batch& b) {
  ring.format(b, ring.context);
  write_text(b);
}

// A formatter thread: formats the filled batches in turn until the text is
// finished.
void format_batches() {
  std::unique_lock<std::mutex> held(ring.lock);
  for (;;) {
    ring.changed.wait(held, [] { return ring.taken < ring.submitted || ring.finishing; });
    if (ring.taken == ring.submitted) return;  // finishing, and nothing left
    std::uint64_t number = ring.taken++;
    held.unlock();
    if (!ring.dropping) ring.format(slot_of(number), ring.context);
    held.lock();
    ring.formatted[number % RING_BATCHES] = true;
    ring.changed.notify_all();
  }
}

// The writer thread: writes the formatted batches in their order until the
// text is finished.
void write_batches() {
  std::unique_lock<std::mutex> held(ring.lock);
  for (;;) {
    const std::uint64_t number = ring.written;
    bool& ready = ring.formatted[number % RING_BATCHES];
    ring.changed.wait(held, [&] { return ready || (ring.finishing && number == ring.submitted); });
    if (!ready) return;  // finishing, and every batch written
    held.unlock();
    write_text(slot_of(number));
    held.lock();
    ready = false;
    ++ring.written;
    ring.changed.notify_all();
  }
}

// The reading thread and the writer have a core each; formatters take the
// rest, up to FORMATTERS_MAX.
int formatters_for_this_machine() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  int spare = cores > 3 ? cores - 2 : 1;
  return spare < FORMATTERS_MAX ? spare : FORMATTERS_MAX;
}

void stop_threads() {
  {
    std::lock_guard<std::mutex> held(ring.lock);
    ring.finishing = true;
  }
  ring.changed.notify_all();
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
  {
    std::lock_guard<std::mutex> held(ring.lock);
    ring.submitted = ring.filled;
  }
  ring.changed.notify_all();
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
  ring.filled = ring.submitted = ring.taken = ring.written = 0;
  for (bool& formatted : ring.formatted) formatted = false;
  ring.finishing = false;
}

batch& next_batch() {
  const std::uint64_t number = ring.filled;
  if (ring.mode == ring_mode::threaded) {
    std::unique_lock<std::mutex> held(ring.lock);
    ring.changed.wait(held, [&] { return number < ring.written + RING_BATCHES; });
  }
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
