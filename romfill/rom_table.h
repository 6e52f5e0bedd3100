// ROM table emitter: turns a binary ROM image into VHDL case choices.
#pragma once

#include "common/files.h"
#include "common/message.h"

#include <cstddef>
#include <cstdio>

constexpr int SIGNAL_NAME_SIZE = 128;  // at most 127 characters and a zero
constexpr int ADDRESS_BITS_MIN = 2;
constexpr int ADDRESS_BITS_MAX = 32;
// A template is read in pieces of at most TEMPLATE_LINE_SIZE - 1 characters,
// so a table, indented as its start line is, is never indented further.
constexpr int TEMPLATE_LINE_SIZE = 256;

// The image is read in blocks of whole words of every width (1 to 4 bytes),
// and its table made in a text buffer handed to the output when full.
constexpr std::size_t IMAGE_BLOCK_SIZE = std::size_t{3} << 16;
constexpr std::size_t TABLE_TEXT_SIZE = std::size_t{1} << 20;

// How the image is read and written; set by the template's directives.
struct rom_settings {
  int address_bits;
  int data_bits;    // 8, 16, 24 or 32
  bool big_endian;  // most significant byte first
  char signal_name[SIGNAL_NAME_SIZE];
};

// 16 address bits, 32 data bits, big-endian and the signal "data".
rom_settings initial_rom_settings();

// The image that every region of one template is filled from. An image
// that cannot be read twice (a pipe) is copied to a spool file in the
// temporary folder as the first region reads it, and later regions read the
// copy; without one, a later region fails.
struct rom_image {
  const char* path;
  long long source_date;  // seconds since 1970 for the time line (UTC), or -1: the local time now
  std::FILE* opened;      // the image as opened at the start, until the first region reads it
  int open_error;         // errno of that open, 0 if it succeeded
  temp_file spool;
  bool streamed;        // the image is a stream that a region has read
  bool spool_complete;  // the spool holds the whole image
  std::uint64_t bytes;  // of the image, as the last region read it
  unsigned char block[IMAGE_BLOCK_SIZE];
  char text[TABLE_TEXT_SIZE];
};

// Opens the image at the start of a run, so that one that cannot be opened
// fails the run whether or not a region needs it; the failure is reported
// by the first region, after its settings are checked, or by
// report_unopened_image.
void start_rom_image(rom_image& image, const char* path, long long source_date);

// Reports that the image could not be opened and returns 1, or returns 0.
int report_unopened_image(const rom_image& image);

// Closes the image and removes the spool, if any, at the end of a run.
void release_rom_image(rom_image& image);

// Writes the time line and one `when` line per word of the image to `out`,
// every line started by `indentation` (at most TEMPLATE_LINE_SIZE - 1
// characters). Settings out of range are refused at `region` (the line of
// the template that starts the region). Returns 0, or 1 after printing
// one error line.
int emit_rom_table(rom_image& image, const rom_settings& settings, message_place region,
                   std::FILE* out, const char* indentation);
