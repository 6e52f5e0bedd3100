#include "romfill/rom_table.h"

#include "common/message.h"
#include "common/output.h"
#include "common/text.h"
#include "romfill/time_text.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

const char PROGRAM_NAME[] = "trelm";

namespace {

constexpr int HEX_DIGITS_MAX = 16;                     // of a byte offset (64 bits)
constexpr int VALUE_HEX_DIGITS_MAX = 8;                // of a 32-bit word
constexpr std::size_t OFFSET_TAIL = sizeof " = " - 1;  // what follows the offset in the prefix
constexpr std::size_t TIME_LINE_SIZE =
    TEMPLATE_LINE_SIZE + sizeof "-- trelm output.  " + TIME_TEXT_SIZE;
constexpr std::size_t LINE_PREFIX_SIZE = TEMPLATE_LINE_SIZE + SIGNAL_NAME_SIZE +
                                         2 * BINARY_DIGITS_MAX + HEX_DIGITS_MAX +
                                         sizeof "when \"\" =>   <= \"\";  --  = ";
constexpr std::size_t LINE_SIZE_MAX = LINE_PREFIX_SIZE + VALUE_HEX_DIGITS_MAX + 1;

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

int check_settings(const rom_settings& settings, message_place region) {
  if (settings.address_bits < ADDRESS_BITS_MIN || settings.address_bits > ADDRESS_BITS_MAX)
    return report_error(region, "addrbits is out of range (%d).", settings.address_bits);
  int bits = settings.data_bits;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return report_error(region, "databits is out of range.");
  return 0;
}

// `more` when the image is a stream whose length is not known: it has more
// words than it could have.
int report_too_many_words(const char* rom_path, std::uint64_t words, bool more, int address_bits) {
  return report_error(
      about_file(rom_path),
      "ROM image '%s' has %s%llu words, more than %d address bits can count (%llu).",
      shown_name(rom_path).text, more ? "more than " : "", static_cast<unsigned long long>(words),
      address_bits, 1ull << address_bits);
}

// An image too big for the address bits is refused before anything is
// written when its size of `bytes` is known in advance (a regular file).
int check_image_size(const char* rom_path, std::uint64_t bytes, int word_bytes, int address_bits) {
  std::uint64_t words = (bytes + word_bytes - 1) / word_bytes;
  if (words <= 1ull << address_bits) return 0;
  return report_too_many_words(rom_path, words, false, address_bits);
}

// The first line of a table: when it was made, or the time the caller set.
std::size_t make_time_line(const char* indentation, long long source_date, char* line) {
  char text[TIME_TEXT_SIZE];
  int unknown = 1;
  if (source_date >= 0) {
    unknown = format_time(utc_time(source_date), text);
  } else {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = now == static_cast<std::time_t>(-1) ? nullptr : std::localtime(&now);
    if (local != nullptr) unknown = format_time(*local, text);
  }
  int length = std::snprintf(line, TIME_LINE_SIZE, "%s-- trelm output.  %s", indentation,
                             unknown == 0 ? text : "(unknown time)\n");
  return static_cast<std::size_t>(length);
}

// Every `when` line has the same frame, so each line is a copy of a prefix
// kept up to date in place (the address digits counted up, the offset's
// last digit stepped), with the data digits put together from the digits of
// each byte, followed by the value.
struct line_layout {
  char prefix[LINE_PREFIX_SIZE];  // indentation ... "\";  -- " offset " = "
  std::size_t prefix_length;
  std::size_t address_at;  // where the address digits start
  std::size_t data_at;
  std::size_t offset_at;
  int address_bits;
  int word_bytes;
  bool big_endian;
  std::uint64_t offset;
  char byte_digits[256][8];
};

void append(line_layout& layout, const char* text, std::size_t length) {
  std::memcpy(layout.prefix + layout.prefix_length, text, length);
  layout.prefix_length += length;
}

void write_offset(line_layout& layout) {
  char* end = write_hex(layout.prefix + layout.offset_at, layout.offset);
  std::memcpy(end, " = ", OFFSET_TAIL);
  layout.prefix_length = static_cast<std::size_t>(end + OFFSET_TAIL - layout.prefix);
}

void prepare_layout(line_layout& layout, const rom_settings& settings, const char* indentation) {
  layout.prefix_length = 0;
  layout.address_bits = settings.address_bits;
  layout.word_bytes = settings.data_bits / 8;
  layout.big_endian = settings.big_endian;
  layout.offset = 0;
  append(layout, indentation, std::strlen(indentation));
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
  for (int byte = 0; byte < 256; ++byte) {
    char digits[BINARY_DIGITS_MAX + 1];
    to_binary(static_cast<std::uint32_t>(byte), 8, digits);
    std::memcpy(layout.byte_digits[byte], digits, 8);
  }
}

// Writes the line of one word at `out` and returns its end.
char* put_word_line(line_layout& layout, char* out, std::uint32_t value) {
  std::memcpy(out, layout.prefix, layout.prefix_length);
  char* data = out + layout.data_at;
  for (int byte = layout.word_bytes - 1; byte >= 0; --byte, data += 8)
    std::memcpy(data, layout.byte_digits[(value >> 8 * byte) & 255u], 8);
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

// The lines of the `length` bytes of a block, through the text buffer.
void put_block_lines(rom_image& image, line_layout& layout, std::size_t length, std::size_t& used,
                     std::FILE* out) {
  const std::size_t word_bytes = static_cast<std::size_t>(layout.word_bytes);
  for (std::size_t at = 0; at < length; at += word_bytes) {
    if (TABLE_TEXT_SIZE - used < LINE_SIZE_MAX) {
      std::fwrite(image.text, 1, used, out);
      used = 0;
    }
    std::size_t present = length - at < word_bytes ? length - at : word_bytes;
    std::uint32_t value =
        assemble_word(image.block + at, present, layout.word_bytes, layout.big_endian);
    used = static_cast<std::size_t>(put_word_line(layout, image.text + used, value) - image.text);
  }
}

// Copies a block of a streamed image to its spool. A copy that fails is
// removed at once; only a second region would need it.
void copy_to_spool(rom_image& image, std::size_t length) {
  if (image.spool.stream == nullptr) return;
  if (std::fwrite(image.block, 1, length, image.spool.stream) != length ||
      std::ferror(image.spool.stream))
    remove_temp_file(image.spool);
}

// Reads the open image block by block and writes its table; 1 after an
// error message. A stream is refused at its first word past the address
// range.
int write_table(rom_image& image, line_layout& layout, const char* indentation, std::FILE* in,
                std::FILE* out) {
  const std::uint64_t capacity = 1ull << layout.address_bits;
  std::size_t used = make_time_line(indentation, image.source_date, image.text);
  image.bytes = 0;
  std::uint64_t words = 0;
  for (;;) {
    errno = 0;
    std::size_t got = std::fread(image.block, 1, IMAGE_BLOCK_SIZE, in);
    int read_error = errno;
    copy_to_spool(image, got);
    words += (got + layout.word_bytes - 1) / layout.word_bytes;
    image.bytes += got;
    if (words > capacity)
      return report_too_many_words(image.path, capacity, true, layout.address_bits);
    put_block_lines(image, layout, got, used, out);
    if (std::ferror(in)) return report_read_failure(image.path, read_error);
    if (got < IMAGE_BLOCK_SIZE) break;
  }
  std::fwrite(image.text, 1, used, out);
  return 0;
}

// Finishes the spool of a streamed image, which is complete only when the
// whole image reached it; an incomplete one goes. A complete one stays open,
// to be read again through its own descriptor.
void finish_spool(rom_image& image, bool image_read) {
  if (image.spool.stream == nullptr) return;
  image.spool_complete = image_read && flush_temp_file(image.spool);
  if (!image.spool_complete) remove_temp_file(image.spool);
}

int report_image_not_opened(const char* path, int error_number) {
  return report_open_failure(path, error_number, "Error:  Can't open '%s'.", shown_name(path).text);
}

// The image as opened at the start for the first region; for a later one
// the image opened again, or the copy of a stream that an earlier region read.
std::FILE* open_image(rom_image& image) {
  std::FILE* first = image.opened;
  image.opened = nullptr;
  if (first != nullptr) return first;
  return image.spool_complete ? read_temp_file(image.spool) : open_input(image.path);
}

}  // namespace

rom_settings initial_rom_settings() { return {16, 32, true, "data"}; }

void start_rom_image(rom_image& image, const char* path, long long source_date) {
  image.path = path;
  image.source_date = source_date;
  image.opened = open_input(path);
  image.open_error = image.opened == nullptr ? (errno != 0 ? errno : ENOENT) : 0;
  image.spool = {nullptr, -1, ""};
  image.streamed = false;
  image.spool_complete = false;
}

int report_unopened_image(const rom_image& image) {
  return image.open_error == 0 ? 0 : report_image_not_opened(image.path, image.open_error);
}

void release_rom_image(rom_image& image) {
  if (image.opened != nullptr) std::fclose(image.opened);
  image.opened = nullptr;
  remove_temp_file(image.spool);
}

int emit_rom_table(rom_image& image, const rom_settings& settings, message_place region,
                   std::FILE* out, const char* indentation) {
  if (check_settings(settings, region) != 0) return 1;
  if (image.streamed && !image.spool_complete)
    return report_error(
        about_file(image.path),
        "Can't read the ROM image '%s' again: its copy in the temporary folder could not be made.",
        shown_name(image.path).text);
  if (report_unopened_image(image) != 0) return 1;
  std::FILE* in = open_image(image);
  if (in == nullptr) return report_image_not_opened(image.path, errno);
  std::uint64_t bytes;
  int result = 0;
  if (regular_stream(in, &bytes)) {
    result = check_image_size(image.path, bytes, settings.data_bits / 8, settings.address_bits);
  } else {
    image.streamed = true;  // a copy is made as it is read, where the temporary folder allows
    create_temp_file_in_temp_folder(".trelm-image-", false, image.spool);
  }
  if (result == 0) {
    line_layout layout;
    prepare_layout(layout, settings, indentation);
    result = write_table(image, layout, indentation, in, out);
  }
  std::fclose(in);
  finish_spool(image, result == 0);
  if (result != 0) return 1;
  return std::ferror(out) ? report_error(ABOUT_PROGRAM, "Can't write the ROM table.") : 0;
}
