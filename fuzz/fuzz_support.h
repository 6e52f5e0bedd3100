// Helpers shared by the fuzz targets: property checks that stop the run,
// standard output captured per input, in-memory output streams and a
// scratch file for inputs that the library reads by path.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

// Brackets the harness's own code (its models and checks): its functions
// get no coverage instrumentation, so that the fuzzer learns from the code
// under test alone and an execution is not spent mostly in the model's
// comparisons.
#define FUZZ_HARNESS_BEGIN \
  _Pragma("clang attribute push(__attribute__((no_sanitize(\"coverage\"))), apply_to = function)")
#define FUZZ_HARNESS_END _Pragma("clang attribute pop")

// A violated property is a finding: print it and abort, so that libFuzzer
// keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// Standard output goes to an unlinked scratch file, so that every input's
// messages can be read back and checked.
inline void capture_stdout() {
  char path[] = "/tmp/fuzz_stdout_XXXXXX";
  int fd = mkstemp(path);
  FUZZ_CHECK(fd >= 0);
  close(fd);
  FUZZ_CHECK(std::freopen(path, "w+", stdout) != nullptr);
  unlink(path);
}

// Where the current input's messages start in the scratch file, which is
// emptied only now and then: truncating it for every input costs more than
// the code under test.
inline long stdout_mark = 0;
constexpr long STDOUT_SCRATCH_MAX = 1 << 20;

inline void begin_stdout() {
  std::fflush(stdout);
  stdout_mark = std::ftell(stdout);
  FUZZ_CHECK(stdout_mark >= 0);
  if (stdout_mark > STDOUT_SCRATCH_MAX) {
    FUZZ_CHECK(ftruncate(fileno(stdout), 0) == 0);
    std::rewind(stdout);
    stdout_mark = 0;
  }
}

// What was printed since begin_stdout.
inline std::string end_stdout() {
  std::fflush(stdout);
  long end = std::ftell(stdout);
  FUZZ_CHECK(end >= stdout_mark);
  std::string text(static_cast<std::size_t>(end - stdout_mark), '\0');
  FUZZ_CHECK(std::fseek(stdout, stdout_mark, SEEK_SET) == 0);
  FUZZ_CHECK(std::fread(text.data(), 1, text.size(), stdout) == text.size());
  return text;
}

// A failure prints exactly one line that starts "Error".
inline bool is_one_error_line(std::string_view text) {
  return text.starts_with("Error") && text.find('\n') == text.size() - 1;
}

// A stream that reads `data`, which must outlive it.
inline std::FILE* open_memory_input(std::string& data) {
  std::FILE* file =
      data.empty() ? std::fopen("/dev/null", "rb") : fmemopen(data.data(), data.size(), "rb");
  FUZZ_CHECK(file != nullptr);
  return file;
}

// A pipe whose other end writes `data` from a thread of its own, as a
// program in front of a pipeline would: the stream reads it like standard
// input.
struct pipe_input {
  std::FILE* file = nullptr;
  std::thread writer;

  explicit pipe_input(const std::string& data) {
    int ends[2];
    FUZZ_CHECK(pipe(ends) == 0);
    file = fdopen(ends[0], "rb");
    FUZZ_CHECK(file != nullptr);
    writer = std::thread([&data, out = ends[1]] {
      for (std::size_t at = 0; at < data.size();) {
        ssize_t done = ::write(out, data.data() + at, data.size() - at);
        if (done <= 0) break;
        at += static_cast<std::size_t>(done);
      }
      close(out);
    });
  }
  ~pipe_input() {
    std::fclose(file);
    writer.join();
  }
  pipe_input(const pipe_input&) = delete;
  pipe_input& operator=(const pipe_input&) = delete;
};

// An output stream into memory, read back with text().
struct memory_output {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = nullptr;

  memory_output() {
    file = open_memstream(&buffer, &size);
    FUZZ_CHECK(file != nullptr);
  }
  ~memory_output() {
    if (file != nullptr) std::fclose(file);
    std::free(buffer);
  }
  memory_output(const memory_output&) = delete;
  memory_output& operator=(const memory_output&) = delete;

  std::string text() {
    std::fflush(file);
    return std::string(buffer, size);
  }
};

// A scratch file whose contents are replaced for every input.
struct scratch_file {
  char path[32] = "/tmp/fuzz_input_XXXXXX";

  scratch_file() {
    int fd = mkstemp(path);
    FUZZ_CHECK(fd >= 0);
    close(fd);
  }
  ~scratch_file() { unlink(path); }
  scratch_file(const scratch_file&) = delete;
  scratch_file& operator=(const scratch_file&) = delete;

  void write(const unsigned char* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(std::fclose(file) == 0);
  }
};

// The lines of a text, each without its line feed; a last piece without a
// line feed is a line too.
inline std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return lines;
}
