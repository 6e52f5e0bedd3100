// A large text made in batches that pass through a ring of a few slots: the
// caller fills each batch's input in order, formatter threads turn batches
// into text side by side, and a writer thread hands the texts to the stream
// in the order of the batches. Formatting and the system's writing overlap,
// and memory stays at the size of the ring. One text at a time.
//
// The writer is what the text waits for, so nothing on its path sleeps or
// wakes a sleeper in a steady run: the threads hand batches on through
// counters, and a thread that waits looks at them again and again (giving
// its core away in between) for up to SPIN_TIME before it sleeps. Waking a
// sleeping thread costs the waker tens of microseconds, as much as writing
// a hundred kilobytes.
//
// A text of one batch is formatted and written on the calling thread, so a
// small table starts no thread; where no thread can be started, every batch
// is.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Four texts of 2 MiB: few write calls, each of which costs the file system
// as much as writing tens of kilobytes, and a ring of a few MB.
constexpr int RING_BATCHES = 4;
constexpr int FORMATTERS_MAX = 2;
constexpr std::size_t BATCH_INPUT_SIZE = std::size_t{1} << 17;
constexpr std::size_t BATCH_TEXT_SIZE = std::size_t{1} << 21;
// A batch is written in about half a millisecond, so a thread of a steady
// run never waits as long.
constexpr std::chrono::microseconds SPIN_TIME{2000};

struct batch {
  std::uint64_t number;  // 0 for the first batch of the text
  std::size_t input_length;
  std::size_t text_length;
  unsigned char input[BATCH_INPUT_SIZE];
  char text[BATCH_TEXT_SIZE];
};

// Fills b.text and b.text_length from b.input and b.number. Called on any
// thread, on several batches at once; `context` is shared and only read.
using batch_formatter = void (*)(batch& b, const void* context);

// Starts a text for `file`, which may already hold text of its own in its
// buffer; the batches follow it.
void start_batches(std::FILE* file, batch_formatter format, const void* context);

// The batch to fill next, once its slot is free: fill input and
// input_length, then hand it on with submit_batch.
batch& next_batch();
void submit_batch();

// Whether a write to the stream has failed so far.
bool batches_failed();

// Waits until every batch handed on is formatted and written, or drops the
// ones not yet written when `keep` is false (the text failed). Returns false
// when a write failed.
bool finish_batches(bool keep);
