// The filled template is written to a staging file first and reaches the
// output only once it is complete, so a failed or interrupted run leaves
// every file as it was. How it reaches the output depends on what the output
// path names:
//  - a descriptor of the process (/dev/stdout, /dev/fd/N): the text is
//    written to that descriptor as the caller opened it;
//  - a device, a fifo: the path is opened and written;
//  - a regular file, or none yet: the staging file beside it is renamed over
//    it, or, where renaming would lose the file's links or owner or is
//    refused, the file is rewritten in place once a copy of its old text is
//    kept, which is put back if the rewrite fails.
// A template that is also the output is locked before it is read, and
// stays locked until its new text is in place, so that a second run on it
// waits and then reads the first run's whole text.
#pragma once

#include "common/files.h"

#include <cstdio>

enum class staging_place {
  beside_output,     // in the output's folder, so that it can be renamed over it
  temporary_folder,  // the output is not renamed over, only written
};

struct staged_output {
  temp_file staging;  // where the new text is written
  staging_place place;
  path_facts start_facts;  // what the output path named when trelm started
  char target[PATH_SIZE];  // the end of the output's chain of links
  locked_file lock;        // the output, locked, once a rewrite or the template holds it
};

// Looks at the output path before any other file is opened.
void plan_output(const char* output_path, staged_output& stage);

// Opens and locks the template, which is also the output, and returns a
// stream that reads it; null after printing "Error opening '<template>'.".
std::FILE* open_template_in_place(staged_output& stage, const char* template_path,
                                  const char* output_path);

// Creates the staging file. Returns 0, or 1 after printing
// "Error opening temp file.".
int open_staged_output(staged_output& stage);

// Puts the complete staged text in place of the output and removes the
// staging file. Returns 0, or 1 after printing one error line; the output
// then holds its previous text.
int commit_staged_output(staged_output& stage, const char* output_path);

// Removes the staging file, leaving the output as it was.
void discard_staged_output(staged_output& stage);
