// naive_reader LOG: the baseline of the benchmark. Counts the opcodes of an
// execution log with one 4-byte fread per record through the C library's
// default buffering, and prints the number of records and the top count.
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  std::FILE* log = std::fopen(argv[1], "rb");
  if (log == nullptr) return 1;
  std::uint64_t count[256] = {};
  std::uint64_t total = 0;
  unsigned char record[4];
  while (std::fread(record, 1, 4, log) == 4) {
    ++count[record[0]];
    ++total;
  }
  std::fclose(log);
  std::uint64_t top = 0;
  for (std::uint64_t c : count) top = c > top ? c : top;
  std::printf("%llu records, top count %llu\n", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(top));
  return 0;
}
