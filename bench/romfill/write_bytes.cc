// write_bytes SIZE FILE: writes SIZE bytes of text from memory to a new
// FILE in blocks of 1 MiB, then closes it: the bare cost of trelm's output.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  unsigned long long size = std::strtoull(argv[1], nullptr, 10);
  static char block[1 << 20];
  std::memset(block, '0', sizeof block);
  for (std::size_t at = 0; at < sizeof block; at += 64) block[at] = '\n';
  std::FILE* file = std::fopen(argv[2], "wb");
  if (file == nullptr) return 1;
  while (size != 0) {
    std::size_t now = size < sizeof block ? std::size_t(size) : sizeof block;
    if (std::fwrite(block, 1, now, file) != now) return 1;
    size -= now;
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
