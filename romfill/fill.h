// One run of trelm: the image and the template checked against the output,
// the template filled, and the filled text put in place of the output.
#pragma once

#include "romfill/template.h"

// Fills the template at `template_path` from the image at `rom_path` and
// puts the filled text in place of `output_path` once everything
// succeeded; `in_place` when the output is the template by the arguments
// (two of them). Returns 0, or 1 after one message; the output is then as it
// was. Warnings follow a fill that succeeded; with `fatal_warnings` they
// come first, and a warning fails the run.
int fill(template_input& input, const char* rom_path, const char* template_path,
         const char* output_path, bool in_place, bool fatal_warnings);

// The time for the time line from SOURCE_DATE_EPOCH, as reproducible builds
// set it: -1 (the current time) when it is unset or empty. Returns 1 after
// a message when it is no number of seconds in range.
int read_source_date(long long& seconds);
