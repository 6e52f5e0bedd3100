// make_log BYTES PATH: writes an execution log of about BYTES bytes (whole
// records) with a skewed opcode mix like a real program's: short basic blocks
// of instructions, each repeated like a loop body, the opcodes drawn from a
// steep distribution where a handful dominate.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int BLOCK_MAX = 12;
constexpr std::size_t BUFFER_BYTES = 1 << 20;

std::uint64_t state = 0x9E3779B97F4A7C15ull;

std::uint64_t next_random() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Roughly Zipf: index k with weight about 1 / (k + 1), over `count` values.
int skewed_index(int count) {
  const double u = static_cast<double>(next_random() >> 11) / 9007199254740992.0;
  int k = 0;
  double limit = 1.0;
  while (k + 1 < count && u * (1.0 + 0.08 * k) < 0.92 * limit) {
    ++k;
    limit *= 0.92;
  }
  return k;
}

// Opcodes from the most to the least frequent; undocumented values at the end.
const unsigned char by_frequency[] = {
    0xA9, 0x85, 0xD0, 0xA5, 0x20, 0x60, 0xC8, 0xE8, 0xB1, 0x91, 0xF0, 0x4C, 0xC9, 0x18, 0x69,
    0xBD, 0x9D, 0xCA, 0x88, 0xAD, 0x8D, 0x29, 0x90, 0xB0, 0x38, 0xE9, 0x48, 0x68, 0x0A, 0x4A,
    0xAA, 0xA8, 0x8A, 0x98, 0xE6, 0xC6, 0x10, 0x30, 0x09, 0x49, 0x24, 0xA2, 0xA0, 0x86, 0x84,
    0xE0, 0xC0, 0x6C, 0x02, 0xFF, 0x40, 0x00, 0xEA, 0x78, 0x58, 0xD8, 0xF8, 0xB8, 0x9A, 0xBA};
constexpr int OPCODE_KINDS = sizeof by_frequency;

unsigned char buffer[BUFFER_BYTES];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_log BYTES PATH\n", stdout);
    return 1;
  }
  const std::size_t records = std::strtoull(argv[1], nullptr, 10) / 4;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::printf("cannot open %s\n", argv[2]);
    return 1;
  }
  std::size_t written = 0;
  std::size_t used = 0;
  while (written < records) {
    unsigned char body[BLOCK_MAX];
    const int length = 1 + static_cast<int>(next_random() % BLOCK_MAX);
    for (int i = 0; i < length; ++i) body[i] = by_frequency[skewed_index(OPCODE_KINDS)];
    const int repeats = 1 + static_cast<int>(next_random() % 40);
    for (int rep = 0; rep < repeats && written < records; ++rep) {
      for (int i = 0; i < length && written < records; ++i, ++written) {
        const std::uint64_t operand = next_random();
        buffer[used] = body[i];
        buffer[used + 1] = static_cast<unsigned char>(operand);
        buffer[used + 2] = static_cast<unsigned char>(operand >> 8);
        buffer[used + 3] = static_cast<unsigned char>(operand >> 16);
        used += 4;
        if (used == BUFFER_BYTES) {
          std::fwrite(buffer, 1, used, out);
          used = 0;
        }
      }
    }
  }
  std::fwrite(buffer, 1, used, out);
  const bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) {
    std::printf("cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
