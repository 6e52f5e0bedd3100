#include "romfill/batch_ring.h"

#include "romfill/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

struct test_format {
  std::size_t copies;
  bool slow;  // every other batch takes longer than a waiting thread looks
};

// A formatter whose text tells the batch's number and input apart: the
// number, then each input byte repeated `copies` times. Uneven lengths
// make formatters finish out of order.
void format_test_batch(batch& b, const void* context) {
  const test_format& format = *static_cast<const test_format*>(context);
  if (format.slow && b.number % 2 == 1) std::this_thread::sleep_for(2 * SPIN_TIME);
  const std::size_t copies = format.copies;
  int length =
      std::snprintf(b.text, BATCH_TEXT_SIZE, "[%llu]", static_cast<unsigned long long>(b.number));
  std::size_t at = static_cast<std::size_t>(length);
  std::size_t repeat = b.number % 3 == 0 ? copies : 1;
  for (std::size_t i = 0; i < b.input_length; ++i)
    for (std::size_t k = 0; k < repeat; ++k) b.text[at++] = static_cast<char>(b.input[i]);
  b.text_length = at;
}

// Hands on `count` batches of `input_length` bytes; returns the text that
// formatting them in order gives.
std::string run_batches(std::FILE* file, int count, std::size_t input_length, std::size_t copies,
                        bool keep, bool* written, bool slow = false) {
  std::string expected;
  const test_format format = {copies, slow};
  start_batches(file, format_test_batch, &format);
  for (int n = 0; n < count; ++n) {
    batch& b = next_batch();
    EXPECT_EQ(b.number, static_cast<std::uint64_t>(n));
    for (std::size_t i = 0; i < input_length; ++i)
      b.input[i] = static_cast<unsigned char>('a' + (n + i) % 26);
    b.input_length = input_length;
    submit_batch();
  }
  *written = finish_batches(keep);
  for (int n = 0; n < count; ++n) {
    expected += '[';
    expected += std::to_string(n);
    expected += ']';
    for (std::size_t i = 0; i < input_length; ++i)
      expected.append(n % 3 == 0 ? copies : 1, static_cast<char>('a' + (n + i) % 26));
  }
  return expected;
}

TEST(BatchRing, EveryBatchInOrder) {
  // None, one (written on this thread), two, and many times the ring.
  for (int count : {0, 1, 2, RING_BATCHES * 5 + 3}) {
    std::FILE* file = std::tmpfile();
    std::fputs("before\n", file);
    bool written = false;
    std::string expected = "before\n" + run_batches(file, count, 4000, 200, true, &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(read_all(file), expected) << count << " batches";
    std::fclose(file);
  }
}

TEST(BatchRing, ThreadsThatSleptAreWoken) {
  // Slow batches keep the writer, the caller and the other formatter
  // waiting long enough to sleep; each must be woken to go on.
  std::FILE* file = std::tmpfile();
  bool written = false;
  std::string expected = run_batches(file, RING_BATCHES * 3, 4000, 200, true, &written, true);
  EXPECT_TRUE(written);
  EXPECT_EQ(read_all(file), expected);
  std::fclose(file);
}

TEST(BatchRing, AFailedTextDropsWhatWasNotWritten) {
  for (int count : {1, RING_BATCHES * 3}) {
    std::FILE* file = std::tmpfile();
    bool written = false;
    std::string expected = run_batches(file, count, 4000, 200, false, &written);
    EXPECT_TRUE(written);
    EXPECT_LT(read_all(file).size(), expected.size()) << count << " batches";
    std::fclose(file);
  }
}

TEST(BatchRing, AFailingStreamIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  bool written = true;
  run_batches(full, RING_BATCHES * 2, 4000, 200, true, &written);
  EXPECT_FALSE(written);
  EXPECT_TRUE(batches_failed());
  std::fclose(full);
}

}  // namespace
