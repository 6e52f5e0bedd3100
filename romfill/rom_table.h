// ROM table emitter: turns a binary ROM image into VHDL case choices.
#pragma once

#include <cstdio>

constexpr int SIGNAL_NAME_SIZE = 128;  // at most 127 characters and a zero
constexpr int ADDRESS_BITS_MIN = 2;
constexpr int ADDRESS_BITS_MAX = 32;
// A template is read in pieces of at most TEMPLATE_LINE_SIZE - 1 characters,
// so a table, indented as its start line is, is never indented further.
constexpr int TEMPLATE_LINE_SIZE = 256;

// How the image is read and written; set by the template's directives.
struct rom_settings {
  int address_bits;
  int data_bits;    // 8, 16, 24 or 32
  bool big_endian;  // most significant byte first
  char signal_name[SIGNAL_NAME_SIZE];
};

extern rom_settings current_rom_settings;

// Puts current_rom_settings back to 16 address bits, 32 data bits,
// big-endian and the signal "data".
void reset_rom_settings();

// The slot of remove_on_interrupt that holds the image spool; the staging
// file of the output has slot 0.
constexpr int IMAGE_SPOOL_SLOT = 1;

// Writes the time line and one `when` line per word of the image at
// `rom_path` to `out`, every line started by `indentation` (at most
// TEMPLATE_LINE_SIZE - 1 characters). Returns 0, or 1
// after printing one error line on standard output.
// An image that cannot be read twice (a pipe) is spooled by the first call
// and read from the spool by later calls, until release_rom_image.
int emit_rom_table(const char* rom_path, std::FILE* out, const char* indentation);

// Removes the spool of an image read from a stream, at the end of a run.
void release_rom_image();
