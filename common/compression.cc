#include "common/compression.h"

#include "common/ascii.h"
#include "common/files.h"
#include "common/message.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

struct compressed_format {
  const char* name;
  const char* suffix;
  std::string_view signature;
};

constexpr compressed_format FORMATS[] = {
    {"gzip", ".gz", std::string_view("\x1F\x8B", 2)},
    {"zstd", ".zst", std::string_view("\x28\xB5\x2F\xFD", 4)},
    {"xz", ".xz",
     std::string_view("\xFD"
                      "7zXZ\0",
                      6)},
    {"bzip2", ".bz2", std::string_view("BZh", 3)},
    {"lz4", ".lz4", std::string_view("\x04\x22\x4D\x18", 4)},
};
constexpr std::size_t SIGNATURE_MAX = 6;

}  // namespace

const char* compression_of(std::FILE* file, const char* path) {
  std::uint64_t size;
  if (!regular_stream(file, &size)) return nullptr;
  char start[SIGNATURE_MAX];
  const long long got = read_file_at(file, 0, start, sizeof start);
  if (got <= 0) return nullptr;
  const std::string_view first(start, static_cast<std::size_t>(got));
  for (const compressed_format& format : FORMATS)
    if (has_suffix(path, format.suffix) && first.starts_with(format.signature)) return format.name;
  return nullptr;
}

int report_compressed(const char* path, const char* format) {
  return report_error(about_file(path), "'%s' is %s-compressed; decompress it first.",
                      shown_name(path).text, format);
}
