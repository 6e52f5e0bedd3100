// The options of a program's command line come before its files. A word
// that starts with "--" is an option, never a file (a file of such a name
// is given as ./--name), so that a mistyped or misplaced option is refused
// before anything is opened instead of being taken for a file to read or
// to write.
#pragma once

#include <cstddef>

// An option of a program: its word, and whether a file name follows it.
struct program_option {
  const char* word;
  bool takes_file;
};

// Refuses a word that starts with "--" and is no option of the program,
// and an option given after the first file; `--help` and `--version`, the
// options of every program, only come alone (else the usage text).
// Returns 0, or 1 after the message.
int check_option_words(int argc, char** argv, const program_option* options,
                       std::size_t option_count, const char* usage);
