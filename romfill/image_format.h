// A ROM image is raw bytes, and any bytes are: only a file that is plainly
// something else (compressed, an assembler's text format, an executable) is
// refused, since filling it into a ROM would give a wrong ROM without a word.
#pragma once

#include <cstdio>

// Returns 0 for an image read as raw bytes, or 1 after the message of one
// that is gzip-, zstd-, xz-, bzip2- or lz4-compressed (its name and its
// first bytes say so), Intel HEX or S-record text (every line a record with
// a valid checksum, at least one data record) or an ELF file (a valid ELF
// header). Only a regular file is looked at, and its position stays.
int check_raw_image(std::FILE* image, const char* path);
