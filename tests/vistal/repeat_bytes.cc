// repeat_bytes COUNT HEX: writes the bytes given in hexadecimal (e.g.
// A9000000EA000000) COUNT times to standard output, in large blocks, for
// feeding long execution logs through a pipe without a file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include(<fcntl.h>)
#include <fcntl.h>
#endif

namespace {

constexpr std::size_t BLOCK_BYTES = 1 << 20;
constexpr std::size_t PATTERN_MAX = 256;

unsigned char block[BLOCK_BYTES];

}  // namespace

int main(int argc, char** argv) {
  const std::size_t hex_length = argc == 3 ? std::strlen(argv[2]) : 0;
  if (hex_length == 0 || hex_length % 2 != 0 || hex_length / 2 > PATTERN_MAX) {
    std::fputs("usage: repeat_bytes COUNT HEX\n", stderr);
    return 1;
  }
  const std::size_t length = hex_length / 2;
  unsigned char pattern[PATTERN_MAX];
  for (std::size_t i = 0; i < length; ++i) {
    const char pair[3] = {argv[2][2 * i], argv[2][2 * i + 1], 0};
    pattern[i] = static_cast<unsigned char>(std::strtoul(pair, nullptr, 16));
  }
  // A block holds a whole number of patterns.
  const std::size_t per_block = BLOCK_BYTES / length;
  for (std::size_t i = 0; i < per_block; ++i) {
    std::memcpy(block + i * length, pattern, length);
  }

#ifdef F_SETPIPE_SZ
  // A larger pipe moves long streams several times faster; where it cannot
  // be had, the default one only makes the run slower.
  fcntl(1, F_SETPIPE_SZ, static_cast<int>(BLOCK_BYTES));
#endif
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  unsigned long long left = std::strtoull(argv[1], nullptr, 10);
  while (left > 0) {
    const std::size_t now = left < per_block ? left : per_block;
    if (std::fwrite(block, length, now, stdout) != now) return 1;
    left -= now;
  }
  return 0;
}
