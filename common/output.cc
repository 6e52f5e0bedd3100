/*
 * Turns buffered write errors, which may surface only at a flush or close, into a result the
 * caller can return.
 */
#include "common/output.h"

#include "common/message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int finish_standard_output() {
  // Cleared so that an older error is not given as the reason. If an earlier write failed but this
  // flush succeeds, errno stays 0 and the general wording is used.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const char* reason = errno != 0 ? std::strerror(errno) : "write failed";
  say_on_standard_error("%s: error: cannot write standard output (%s).", PROGRAM_NAME, reason);
  return 1;
}

int exit_status(int result) {
  // Runs even when result is already nonzero, so pending output is still flushed.
  int output_failed = finish_standard_output();
  return result != 0 || output_failed != 0 ? 1 : 0;
}

bool close_stream(std::FILE* stream) {
  bool written = std::fflush(stream) == 0 && !std::ferror(stream);
  // fclose stands first so that the stream is closed even after a failed write.
  return std::fclose(stream) == 0 && written;
}
