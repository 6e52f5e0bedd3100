#include "romfill/block_writer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

alignas(
    4096) char ring[RING_BUFFERS][RING_BUFFER_SIZE];  // page-aligned: the kernel copies whole pages

struct block_ring {
  std::FILE* file;
  int filling;  // the index of the buffer being formatted into
  std::atomic<bool> failed;
  bool threaded;  // a writer thread takes the full buffers
  std::thread writer;
  // Shared with the writer thread, under `lock`:
  std::mutex lock;
  std::condition_variable changed;
  std::size_t full_length[RING_BUFFERS];  // 0: free
  bool finishing;
};

block_ring blocks;

void write_buffer(int index, std::size_t length) {
  if (!blocks.failed && std::fwrite(ring[index], 1, length, blocks.file) != length)
    blocks.failed = true;
}

// The writer thread: writes the full buffers in ring order until told that
// the text is finished.
void write_full_buffers() {
  for (int next = 0;; next = (next + 1) % RING_BUFFERS) {
    std::size_t length;
    {
      std::unique_lock<std::mutex> held(blocks.lock);
      blocks.changed.wait(held, [&] { return blocks.full_length[next] != 0 || blocks.finishing; });
      length = blocks.full_length[next];
      if (length == 0) return;  // finishing, and every buffer written
    }
    write_buffer(next, length);
    {
      std::lock_guard<std::mutex> held(blocks.lock);
      blocks.full_length[next] = 0;
    }
    blocks.changed.notify_all();
  }
}

}  // namespace

filling_buffer filling;

// Waits for the next buffer to be free. Without a writer thread (none could
// be started) the buffer is written here.
void hand_off() {
  if (!blocks.threaded) {
    try {
      blocks.writer = std::thread(write_full_buffers);
      blocks.threaded = true;
    } catch (const std::system_error&) {
      write_buffer(blocks.filling, filling.used);
      filling.used = 0;
      return;
    }
  }
  int next = (blocks.filling + 1) % RING_BUFFERS;
  {
    std::unique_lock<std::mutex> held(blocks.lock);
    blocks.full_length[blocks.filling] = filling.used;
    blocks.changed.notify_all();
    blocks.changed.wait(held, [&] { return blocks.full_length[next] == 0; });
  }
  blocks.filling = next;
  filling = {ring[next], 0};
}

void start_blocks(std::FILE* file) {
  blocks.file = file;
  blocks.filling = 0;
  filling = {ring[0], 0};
  blocks.failed = false;
  blocks.threaded = false;
  blocks.finishing = false;
  for (std::size_t& length : blocks.full_length) length = 0;
}

bool blocks_failed() { return blocks.failed; }

bool finish_blocks(bool keep_rest) {
  if (!keep_rest) filling.used = 0;
  if (!blocks.threaded) {
    if (filling.used != 0) write_buffer(blocks.filling, filling.used);
    return !blocks.failed;
  }
  {
    std::lock_guard<std::mutex> held(blocks.lock);
    blocks.full_length[blocks.filling] = filling.used;
    blocks.finishing = true;
  }
  blocks.changed.notify_all();
  blocks.writer.join();
  blocks.threaded = false;
  return !blocks.failed;
}
