#include "romfill/image_format.h"

#include "common/ascii.h"
#include "common/compression.h"
#include "common/files.h"
#include "common/message.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t SCAN_BLOCK = 4096;
constexpr std::size_t RECORD_LINE_MAX = 600;  // 255 data bytes as hex digits, and the rest

enum class text_format { none, intel_hex, s_record };

int hex_pair(const char* at) {
  return is_hex_digit(at[0]) && is_hex_digit(at[1]) ? hex_value(at[0]) * 16 + hex_value(at[1]) : -1;
}

// The sum of the bytes that the hex digits of `digits` spell; -1 when they
// are no whole pairs of hex digits.
int byte_sum(std::string_view digits) {
  if (digits.size() % 2 != 0) return -1;
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int byte = hex_pair(digits.data() + i);
    if (byte < 0) return -1;
    sum += byte;
  }
  return sum;
}

// ":LLAAAATT...CC": LL data bytes, the bytes adding up to 0. 1 for a data
// record, 0 for another, -1 for no record.
int intel_hex_record(std::string_view line) {
  if (line.size() < 11 || line[0] != ':') return -1;
  const int length = hex_pair(line.data() + 1);
  if (length < 0 || line.size() != 11 + 2 * static_cast<std::size_t>(length)) return -1;
  const int sum = byte_sum(line.substr(1));
  if (sum < 0 || sum % 256 != 0) return -1;
  return hex_pair(line.data() + 7) == 0 ? 1 : 0;
}

// "StLL...CC": LL bytes of address, data and checksum, adding up with LL
// to 0xFF. 1 for a data record (S1, S2, S3), 0 for another, -1 for none.
int s_record(std::string_view line) {
  if (line.size() < 10 || line[0] != 'S' || !is_digit(line[1]) || line[1] == '4') return -1;
  const int count = hex_pair(line.data() + 2);
  if (count < 3 || line.size() != 4 + 2 * static_cast<std::size_t>(count)) return -1;
  const int sum = byte_sum(line.substr(2));
  if (sum < 0 || sum % 256 != 0xFF) return -1;
  return line[1] >= '1' && line[1] <= '3' ? 1 : 0;
}

// What one line says, given what the lines before it said.
struct text_scan {
  text_format format;  // of the first line; none once a line is no record of it
  bool data;           // a data record was seen
  bool failed;
};

void scan_line(text_scan& scan, std::string_view line, bool first) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (first) scan.format = line.starts_with(":") ? text_format::intel_hex : text_format::s_record;
  const int record =
      scan.format == text_format::intel_hex ? intel_hex_record(line) : s_record(line);
  if (record < 0) scan.failed = true;
  if (record == 1) scan.data = true;
}

// Intel HEX or S-record text: every line a record of the first line's
// format, at least one of them data; read in blocks from the start.
text_format record_text_of(std::FILE* image) {
  text_scan scan = {text_format::none, false, false};
  char block[SCAN_BLOCK];
  char line[RECORD_LINE_MAX];
  std::size_t length = 0;
  bool first = true, open_line = false;
  for (std::uint64_t at = 0; !scan.failed;) {
    const long long got = read_file_at(image, at, block, sizeof block);
    if (got < 0) return text_format::none;
    if (got == 0) break;
    at += static_cast<std::uint64_t>(got);
    for (long long i = 0; i < got && !scan.failed; ++i) {
      if (block[i] != '\n') {
        if (length == RECORD_LINE_MAX) return text_format::none;
        line[length++] = block[i];
        open_line = true;
        continue;
      }
      scan_line(scan, std::string_view(line, length), first);
      first = false;
      length = 0;
      open_line = false;
    }
  }
  if (open_line && !scan.failed) scan_line(scan, std::string_view(line, length), first);
  return !scan.failed && scan.data ? scan.format : text_format::none;
}

// The ELF identification: the magic, a class (32 or 64 bits), a byte order
// and version 1, in a file as long as its header.
bool is_elf(std::FILE* image, std::uint64_t size) {
  unsigned char id[7];
  if (read_file_at(image, 0, id, sizeof id) != static_cast<long long>(sizeof id)) return false;
  if (std::memcmp(id,
                  "\x7F"
                  "ELF",
                  4) != 0 ||
      (id[4] != 1 && id[4] != 2) || (id[5] != 1 && id[5] != 2) || id[6] != 1)
    return false;
  return size >= (id[4] == 1 ? 52u : 64u);
}

int report_not_raw(const char* path, const char* what) {
  return report_error(about_file(path),
                      "'%s' is %s, not a raw image; convert it to raw bytes first.",
                      shown_name(path).text, what);
}

}  // namespace

int check_raw_image(std::FILE* image, const char* path) {
  std::uint64_t size;
  if (!regular_stream(image, &size)) return 0;
  if (const char* format = compression_of(image, path)) return report_compressed(path, format);
  if (is_elf(image, size)) return report_not_raw(path, "an ELF file");
  switch (record_text_of(image)) {
    case text_format::intel_hex:
      return report_not_raw(path, "Intel HEX text");
    case text_format::s_record:
      return report_not_raw(path, "S-record text");
    case text_format::none:
      break;
  }
  return 0;
}
