// The filled template is written to a staging file and only replaces the
// output once it is complete, so a failed or killed run never leaves a
// half-written output behind.
#pragma once

#include <cstdio>

constexpr int PATH_SIZE = 4096;

struct staged_output {
  std::FILE* file;  // where the new text is written
  // True: `file` is a new file beside the output, renamed over it at the
  // end. False: an anonymous temporary file, copied into the output.
  bool beside;
  char target[PATH_SIZE];       // the file replaced: the output, or its link's target
  char beside_path[PATH_SIZE];  // the staging file when `beside`
};

// Creates the staging file for `output_path`: a new file beside it when the
// output is a regular file or does not exist yet and its folder takes a new
// file, otherwise an anonymous temporary file. Returns 0, or 1 after
// printing "Error opening temp file.".
int open_staged_output(const char* output_path, staged_output& stage);

// Puts the complete staged text in place of the output and closes the
// staging file. Returns 0, or 1 after printing one error line; the output is
// then untouched unless it had to be rewritten directly.
int commit_staged_output(staged_output& stage, const char* output_path);

// Closes and removes the staging file, leaving the output as it was.
void discard_staged_output(staged_output& stage);
