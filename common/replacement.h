// How a program's new text takes the place of a file: trelm's output and
// kelbro_verilog's codes file go this one way. The text is written to a
// staging file first and reaches the file only once it is complete, so a
// failed or interrupted run leaves every file as it was. How it reaches
// the file depends on what the path named when the run started:
//  - a descriptor of the process (/dev/stdout, /dev/fd/N): the text is
//    written to that descriptor as the caller opened it;
//  - a device, a fifo: the path is opened and written;
//  - a regular file, or none yet: the staging file, made beside it in the
//    folder held open since, is renamed over it, or, where renaming would
//    lose the file's links, owner, group, mode, extended attributes or ACL,
//    or is refused, the file is rewritten in place through its locked
//    descriptor once a copy of its old text is kept, which is put back if
//    the rewrite fails.
// A file that is read before it is replaced (a template that is also the
// output, a codes file) is locked before it is read and stays locked until
// its new text is in place, so that a second run on it waits and then
// reads the first run's whole text. Its name must still name the locked
// file just before the rename, links not followed; a file the run did not
// read is never renamed over.
#pragma once

#include "common/files.h"

#include <cstddef>
#include <cstdio>

// What differs between the files a program replaces: the names of its own
// files beside them and the words of its messages.
struct replacement_role {
  const char* staging_prefix;  // the staging file's name starts so
  const char* kept_prefix;     // the kept copy of the old text's name
  const char* open_failure;    // "... '%s' ...": the file cannot be opened or may not be written
  bool new_stays_new;          // a file that another run made meanwhile is not renamed over
};

enum class staging_place {
  beside_file,       // in the file's folder, so that it can be renamed over it
  temporary_folder,  // the file is not renamed over, only written
};

struct replacement {
  const replacement_role* role;
  const char* path;   // as the user gave it, for messages
  temp_file staging;  // where the new text is written
  staging_place place;
  path_facts start_facts;  // what the path named when the run started
  char target[PATH_SIZE];  // the end of the path's chain of links then
  locked_file lock;        // the file, locked, once it is read or rewritten
};

// Looks at the path before any other file is opened.
void plan_replacement(const char* path, const replacement_role& role, replacement& file);

// Opens the existing file at `read_path` (a spelling of the planned path;
// links followed) and locks it, waiting as long as another program holds
// the lock and saying so once after a second. A file renamed over while
// the run waited is opened again, so that the text read is the newest.
// False when it cannot be opened; errno says why.
bool open_and_lock_existing(replacement& file, const char* read_path);

// A new stream that reads the locked file from its start; null when that
// fails. The caller closes it.
std::FILE* read_locked(replacement& file);

// Creates the staging file. Returns 0, or 1 after printing
// "Error opening temp file.".
int open_staging(replacement& file);

// Puts the complete staged text in place of the file and removes the
// staging file. Returns 0, or 1 after printing one error line; the file
// then holds its previous text.
int commit_replacement(replacement& file);

// Removes the staging file and ends the lock, leaving the file as it was.
void discard_replacement(replacement& file);

// Another file of the run, which the file to be replaced must not be: its
// words in a message ("the table") and its path (null for none).
struct run_file {
  const char* words;
  const char* path;
};

// Refuses a file to be replaced that is standard output, "SUBJECT 'FILE' is
// standard output.", or one of `others`, "SUBJECT 'FILE' is WORDS 'OTHER'.",
// in that order: it would be read as one and written as the other. Returns
// 0, or 1 after the message.
int check_apart_from_run(const char* path, const char* subject, const run_file* others,
                         std::size_t count);
