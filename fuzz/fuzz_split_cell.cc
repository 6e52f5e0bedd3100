// Fuzzes the cell splitter alone: every cell it returns must lie inside the
// line it was given, in order, and hold exactly the text that the plain
// model of the cell rules gives (doubled quotes included).
#include "fuzz/fuzz_support.h"
#include "fuzz/reference_cells.h"
#include "microcode/table.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size >= LINE_SIZE) return -1;  // the reader never hands it more
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  const model_split expected = model_cells(line);

  // Exactly the line and its zero byte, so that reading past it is caught.
  std::unique_ptr<char[]> text(new char[line.size() + 1]);
  std::memcpy(text.get(), line.data(), line.size());
  text[line.size()] = '\0';
  const char* begin = text.get();
  const char* end = begin + line.size();

  std::size_t count = 0;
  const char* previous = nullptr;
  for (char* cell = split_cell(text.get()); cell != nullptr; cell = split_cell(nullptr)) {
    FUZZ_CHECK(count < expected.size());
    FUZZ_CHECK(cell >= begin && cell <= end);
    FUZZ_CHECK(previous == nullptr || cell > previous);
    std::size_t length = std::strlen(cell);
    FUZZ_CHECK(cell + length <= end);
    FUZZ_CHECK(std::string_view(cell, length) == expected.cell(count));
    previous = cell;
    ++count;
  }
  FUZZ_CHECK(count == expected.size());
  return 0;
}
