// The file of --testbench: its language from its name, kept apart from the
// run's other files, and written through the kit's one replacement once
// the ROM on standard output is complete.
#pragma once

#include "common/replacement.h"
#include "microcode/language.h"
#include "microcode/options.h"

// Looks at the path before any other file is opened.
void plan_testbench(const char* path, replacement& file);

// Whether the testbench's name fits the ROM's language (.v, .sv; .vhd,
// .vhdl) and names no other file of the run: standard output, the table,
// the notice, the codes file. Returns 0, or 1 after the message.
int check_testbench(const kelbro_options& options);

// Stages the testbench; the stream to write it to, or null after the
// message. commit_replacement puts it in place.
std::FILE* open_testbench(replacement& file);
