#include "romfill/rom_table.h"

#include "common/files.h"
#include "common/message.h"
#include "common/text.h"
#include "romfill/batch_ring.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

rom_settings current_rom_settings;

void reset_rom_settings() {
  current_rom_settings.address_bits = 16;
  current_rom_settings.data_bits = 32;
  current_rom_settings.big_endian = true;
  std::strcpy(current_rom_settings.signal_name, "data");
}

namespace {

constexpr int HEX_DIGITS_MAX = 16;       // of a byte offset (64 bits)
constexpr int VALUE_HEX_DIGITS_MAX = 8;  // of a 32-bit word
constexpr std::size_t COPY_CHUNK = 32;
constexpr std::size_t OFFSET_TAIL = sizeof " = " - 1;  // what follows the offset in the prefix
constexpr std::size_t CTIME_SIZE = 26;  // ctime's 24 characters, a line feed and a zero
constexpr std::size_t TIME_LINE_SIZE =
    TEMPLATE_LINE_SIZE + sizeof "-- trelm output.  " + CTIME_SIZE;
constexpr std::size_t LINE_PREFIX_SIZE = TEMPLATE_LINE_SIZE + SIGNAL_NAME_SIZE +
                                         2 * BINARY_DIGITS_MAX + HEX_DIGITS_MAX +
                                         sizeof "when \"\" =>   <= \"\";  --  = ";

// Upper-case hexadecimal without leading zeros, as "%X" writes it.
char* write_hex(char* out, std::uint64_t value) {
  int digits = value == 0 ? 1 : (std::bit_width(value) + 3) / 4;
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = "0123456789ABCDEF"[value & 15u];
    value >>= 4;
  }
  return out + digits;
}

// Adds one to a string of binary digits.
void count_up(char* digits, int length) {
  int i = length - 1;
  while (i >= 0 && digits[i] == '1') digits[i--] = '0';
  if (i >= 0) digits[i] = '1';
}

// The word's value from its bytes in the order read; bytes missing from a
// partial last word count as zero.
std::uint32_t assemble_word(const unsigned char* bytes, std::size_t present, int word_bytes,
                            bool big_endian) {
  std::uint32_t value = 0;
  for (int i = 0; i < word_bytes; ++i) {
    std::size_t at = static_cast<std::size_t>(big_endian ? i : word_bytes - 1 - i);
    value = value << 8 | (at < present ? bytes[at] : 0u);
  }
  return value;
}

int check_settings(const rom_settings& settings) {
  if (settings.address_bits < ADDRESS_BITS_MIN || settings.address_bits > ADDRESS_BITS_MAX)
    return report_error("addrbits is out of range (%d).", settings.address_bits);
  int bits = settings.data_bits;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return report_error("databits is out of range.");
  return 0;
}

// `more` when the image is a stream whose length is not known: it has more
// words than it could have.
int report_too_many_words(const char* rom_path, std::uint64_t words, bool more, int address_bits) {
  return report_error(
      "ROM image '%s' has %s%llu words, more than %d address bits can count (%llu).", rom_path,
      more ? "more than " : "", static_cast<unsigned long long>(words), address_bits,
      1ull << address_bits);
}

// An image too big for the address bits is refused before anything is
// written when its size of `bytes` is known in advance (a regular file).
int check_image_size(const char* rom_path, std::uint64_t bytes, int word_bytes, int address_bits) {
  std::uint64_t words = (bytes + word_bytes - 1) / word_bytes;
  if (words <= 1ull << address_bits) return 0;
  return report_too_many_words(rom_path, words, false, address_bits);
}

// The first line of a table: when it was made.
std::size_t make_time_line(const char* indentation, char* line) {
  std::time_t now = std::time(nullptr);
  const char* text = std::ctime(&now);  // 24 characters and a line feed
  int length = std::snprintf(line, TIME_LINE_SIZE, "%s-- trelm output.  %s", indentation,
                             text != nullptr ? text : "(unknown time)\n");
  return static_cast<std::size_t>(length);
}

// Every `when` line has the same frame, so each line is a copy of a prefix
// kept up to date in place (the address digits counted up, the offset's
// last digit stepped), with the data digits put together from the digits of
// each byte, followed by the value. A big image makes a billion bytes of
// text, formatted in batches of words on several threads: each batch starts
// from a copy of the prefix moved to its first word.
struct line_layout {
  char prefix[LINE_PREFIX_SIZE + COPY_CHUNK];  // indentation ... "\";  -- " offset " = "
  std::size_t prefix_length;
  std::size_t address_at;  // where the address digits start
  std::size_t data_at;
  std::size_t offset_at;
  int address_bits;
  int word_bytes;
  std::uint64_t offset;
};

char byte_digits[256][8];

void fill_byte_digits() {
  for (int byte = 0; byte < 256; ++byte) {
    char digits[BINARY_DIGITS_MAX + 1];
    to_binary(static_cast<std::uint32_t>(byte), 8, digits);
    std::memcpy(byte_digits[byte], digits, 8);
  }
}

void append(line_layout& layout, const char* text, std::size_t length) {
  std::memcpy(layout.prefix + layout.prefix_length, text, length);
  layout.prefix_length += length;
}

void write_offset(line_layout& layout) {
  char* end = write_hex(layout.prefix + layout.offset_at, layout.offset);
  std::memcpy(end, " = ", OFFSET_TAIL);
  layout.prefix_length = static_cast<std::size_t>(end + OFFSET_TAIL - layout.prefix);
}

void prepare_layout(line_layout& layout, const rom_settings& settings, const char* indentation,
                    std::size_t indentation_length) {
  layout.prefix_length = 0;
  layout.address_bits = settings.address_bits;
  layout.word_bytes = settings.data_bits / 8;
  layout.offset = 0;
  append(layout, indentation, indentation_length);
  append(layout, "when \"", 6);
  layout.address_at = layout.prefix_length;
  to_binary(0, layout.address_bits, layout.prefix + layout.address_at);
  layout.prefix_length += layout.address_bits;
  append(layout, "\" =>  ", 6);
  append(layout, settings.signal_name, std::strlen(settings.signal_name));
  append(layout, " <= \"", 5);
  layout.data_at = layout.prefix_length;  // written into each line, not here
  std::memset(layout.prefix + layout.data_at, '0', settings.data_bits);
  layout.prefix_length += settings.data_bits;
  append(layout, "\";  -- ", 7);
  layout.offset_at = layout.prefix_length;
  write_offset(layout);
  fill_byte_digits();
}

// Copies a short text in whole chunks of fixed size, which the compiler turns
// into a few vector moves; up to COPY_CHUNK - 1 bytes after it are
// overwritten, inside the room reserved for the line.
void copy_in_chunks(char* to, const char* from, std::size_t length) {
  for (std::size_t done = 0; done < length; done += COPY_CHUNK)
    std::memcpy(to + done, from + done, COPY_CHUNK);
}

// Moves the layout to the line of word `index`.
void move_to_word(line_layout& layout, std::uint64_t index) {
  char digits[BINARY_DIGITS_MAX + 1];
  to_binary(static_cast<std::uint32_t>(index), layout.address_bits, digits);
  std::memcpy(layout.prefix + layout.address_at, digits, layout.address_bits);
  layout.offset = index * layout.word_bytes;
  write_offset(layout);
}

// The longest line the layout can give, with room for the chunked copy.
std::size_t longest_line(const line_layout& layout) {
  return layout.offset_at + HEX_DIGITS_MAX + OFFSET_TAIL + VALUE_HEX_DIGITS_MAX + 1 + COPY_CHUNK;
}

// Writes the line of one word at `out` and returns its end.
char* put_word_line(line_layout& layout, char* out, std::uint32_t value) {
  // The prefix copied in whole chunks, the value and the line feed.
  copy_in_chunks(out, layout.prefix, layout.prefix_length);
  char* data = out + layout.data_at;
  for (int byte = layout.word_bytes - 1; byte >= 0; --byte, data += 8)
    std::memcpy(data, byte_digits[(value >> 8 * byte) & 255u], 8);
  out = write_hex(out + layout.prefix_length, value);
  *out++ = '\n';

  count_up(layout.prefix + layout.address_at, layout.address_bits);
  layout.offset += layout.word_bytes;
  unsigned last_digit = layout.offset & 15u;
  if (last_digit >= unsigned(layout.word_bytes))  // no carry into the next digit
    layout.prefix[layout.prefix_length - OFFSET_TAIL - 1] = "0123456789ABCDEF"[last_digit];
  else
    write_offset(layout);
  return out;
}

// What every batch of a table is formatted by.
struct table_format {
  line_layout layout;  // at word 0
  std::size_t words_per_batch;
  bool big_endian;
  char time_line[TIME_LINE_SIZE];  // at the start of the first batch
  std::size_t time_line_length;
};

// A batch holds the words a text buffer has room for after the time line,
// and at most what its input holds.
std::size_t words_per_batch(const line_layout& layout) {
  std::size_t words = (BATCH_TEXT_SIZE - TIME_LINE_SIZE) / longest_line(layout);
  std::size_t input_words = BATCH_INPUT_SIZE / static_cast<std::size_t>(layout.word_bytes);
  return words < input_words ? words : input_words;
}

void format_batch(batch& b, const void* context) {
  const table_format& format = *static_cast<const table_format*>(context);
  line_layout layout = format.layout;
  move_to_word(layout, b.number * format.words_per_batch);
  const std::size_t word_bytes = static_cast<std::size_t>(layout.word_bytes);
  char* out = b.text;
  if (b.number == 0) {
    std::memcpy(out, format.time_line, format.time_line_length);
    out += format.time_line_length;
  }
  for (std::size_t at = 0; at < b.input_length; at += word_bytes) {
    std::size_t present = b.input_length - at < word_bytes ? b.input_length - at : word_bytes;
    std::uint32_t value =
        assemble_word(b.input + at, present, layout.word_bytes, format.big_endian);
    out = put_word_line(layout, out, value);
  }
  b.text_length = static_cast<std::size_t>(out - b.text);
}

// An image that is not a regular file (a pipe) can be read only once. The
// first region that reads it keeps a copy in a spool file, and later regions
// of the same run read that copy.
struct image_spool {
  std::FILE* writing;  // while the first region reads the image
  bool complete;
  char path[PATH_SIZE];
};

image_spool spool = {nullptr, false, ""};

std::FILE* open_image(const char* rom_path) {
  return std::fopen(spool.complete ? spool.path : rom_path, "rb");
}

// Starts the spool file for a stream read for the first time.
int start_spool() {
  if (spool.complete) return 0;
  hold_interrupts();  // until the new file is known to the handler
  spool.writing = create_private_file(nullptr, ".trelm-image-", false, spool.path);
  if (spool.writing != nullptr) remove_on_interrupt(IMAGE_SPOOL_SLOT, spool.path);
  release_interrupts();
  return spool.writing == nullptr ? report_line("Error opening temp file.") : 0;
}

// Closes the spool, which is complete only when the whole image reached it.
int finish_spool(bool image_read) {
  if (spool.writing == nullptr) return 0;
  bool written = std::fflush(spool.writing) == 0 && !std::ferror(spool.writing);
  written = std::fclose(spool.writing) == 0 && written;
  spool.writing = nullptr;
  spool.complete = image_read && written;
  return !image_read || written ? 0 : report_error("Can't write temp file.");
}

// Reads the open image into batches of whole words and hands them on, until
// its end; 1 after an error message. A stream is refused at its first word
// past the address range.
int read_batches(const table_format& format, const char* rom_path, std::FILE* image) {
  const int word_bytes = format.layout.word_bytes;
  const std::size_t batch_bytes = format.words_per_batch * static_cast<std::size_t>(word_bytes);
  const int address_bits = format.layout.address_bits;
  const std::uint64_t capacity = 1ull << address_bits;
  std::uint64_t words = 0;
  for (;;) {
    batch& b = next_batch();
    errno = 0;
    std::size_t got = std::fread(b.input, 1, batch_bytes, image);
    int read_error = errno;
    if (spool.writing != nullptr) std::fwrite(b.input, 1, got, spool.writing);
    words += (got + word_bytes - 1) / word_bytes;
    if (words > capacity) return report_too_many_words(rom_path, capacity, true, address_bits);
    if (got != 0 || b.number == 0) {  // the first batch has the time line
      b.input_length = got;
      submit_batch();
    }
    if (std::ferror(image)) return report_read_failure(rom_path, read_error);
    if (got < batch_bytes || batches_failed()) return 0;
  }
}

}  // namespace

void release_rom_image() {
  if (spool.writing != nullptr) std::fclose(spool.writing);
  if (spool.path[0] != '\0') remove_file(spool.path);
  remove_on_interrupt(IMAGE_SPOOL_SLOT, nullptr);
  spool = {nullptr, false, ""};
}

int emit_rom_table(const char* rom_path, std::FILE* out, const char* indentation) {
  const rom_settings& settings = current_rom_settings;
  std::size_t indentation_length = std::strlen(indentation);
  if (check_settings(settings) != 0) return 1;
  std::FILE* image = open_image(rom_path);
  if (image == nullptr) return report_error("Can't open '%s'.", rom_path);
  const int word_bytes = settings.data_bits / 8;
  std::uint64_t bytes;
  int refused = regular_stream(image, &bytes)
                    ? check_image_size(rom_path, bytes, word_bytes, settings.address_bits)
                    : start_spool();
  if (refused != 0) {
    std::fclose(image);
    return 1;
  }
  static table_format format;  // read by the formatter threads
  prepare_layout(format.layout, settings, indentation, indentation_length);
  format.words_per_batch = words_per_batch(format.layout);
  format.big_endian = settings.big_endian;
  format.time_line_length = make_time_line(indentation, format.time_line);
  start_batches(out, format_batch, &format);
  int result = read_batches(format, rom_path, image);
  bool written = finish_batches(result == 0);
  std::fclose(image);
  if (finish_spool(result == 0) != 0 || result != 0) return 1;
  return written ? 0 : report_error("Can't write the ROM table.");
}
