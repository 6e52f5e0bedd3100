// Checked ends of the streams a program writes, standard output among them.
#pragma once

#include <cstdio>

// Flushes standard output and reports whether every write to it succeeded.
// On failure it says so in one line on standard error (standard output can
// no longer carry the message) and returns 1; otherwise it returns 0.
int finish_standard_output();

// A program's exit status: 0 when `result` is 0 and every write to
// standard output succeeded, else 1.
int exit_status(int result);

// Finishes a stream that was written: flushes it and closes it. Returns
// true when every write to it and the close succeeded.
bool close_stream(std::FILE* stream);
