#include "romfill/block_writer.h"

#include "romfill/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes `total` bytes of a counting pattern in pieces of `piece` bytes.
std::string write_pattern(std::FILE* file, std::size_t total, std::size_t piece, bool keep_rest,
                          bool* written) {
  std::string expected;
  start_blocks(file);
  for (std::size_t done = 0; done < total; done += piece) {
    std::size_t now = total - done < piece ? total - done : piece;
    char* room = room_for(now);
    for (std::size_t i = 0; i < now; ++i) room[i] = static_cast<char>('a' + (done + i) % 23);
    use_room(now);
    expected.append(room, now);
  }
  *written = finish_blocks(keep_rest);
  return expected;
}

TEST(BlockWriter, EveryByteInOrderAcrossTheRing) {
  // Less than one buffer (no writer thread), and several times the ring.
  for (std::size_t total : {std::size_t{1000}, RING_BUFFERS * RING_BUFFER_SIZE * 3 + 12345}) {
    std::FILE* file = std::tmpfile();
    bool written = false;
    std::string expected = write_pattern(file, total, 777, true, &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(read_all(file), expected) << total;
    std::fclose(file);
  }
}

TEST(BlockWriter, AFailedTextDropsWhatWasNotHandedOff) {
  std::FILE* file = std::tmpfile();
  bool written = false;
  std::string expected = write_pattern(file, RING_BUFFER_SIZE + 100, 50, false, &written);
  EXPECT_TRUE(written);
  EXPECT_LT(read_all(file).size(), expected.size());
  std::fclose(file);
}

TEST(BlockWriter, AFailingStreamIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  bool written = true;
  write_pattern(full, RING_BUFFERS * RING_BUFFER_SIZE * 2, 4096, true, &written);
  EXPECT_FALSE(written);
  EXPECT_TRUE(blocks_failed());
  std::fclose(full);
}

}  // namespace
