// A large text handed to its stream by a writer thread while the next part
// is formatted: a ring of a few large buffers, so that formatting and the
// system's writing overlap. One text at a time.
#pragma once

#include <cstddef>
#include <cstdio>

constexpr int RING_BUFFERS = 4;
constexpr std::size_t RING_BUFFER_SIZE = std::size_t{1} << 20;

// Starts a text for `file`; nothing is written until a buffer is full or
// the text is finished.
void start_blocks(std::FILE* file);

// The buffer being filled; the writer thread has the full ones.
struct filling_buffer {
  char* data;
  std::size_t used;
};
extern filling_buffer filling;

// Gives the buffer being filled to the writer and takes the next one.
void hand_off();

// Room for `length` bytes (at most RING_BUFFER_SIZE) at the end of the text,
// to be filled and then taken with use_room.
inline char* room_for(std::size_t length) {
  if (RING_BUFFER_SIZE - filling.used < length) hand_off();
  return filling.data + filling.used;
}

inline void use_room(std::size_t length) { filling.used += length; }

// Whether a write to the stream has failed so far.
bool blocks_failed();

// Hands the rest to the stream, or drops it when `keep_rest` is false (the
// text failed), and waits until every buffer handed off is written.
// Returns false when a write failed.
bool finish_blocks(bool keep_rest);
