// Compressed files given where the raw bytes belong (a log, a ROM image):
// refused, since every byte of those is data and a compressed one would be
// counted or filled as what it is not.
#pragma once

#include <cstdio>

// The format of a regular file whose name ends in a compressed format's
// suffix (.gz, .zst, .xz, .bz2, .lz4) and whose first bytes are that
// format's signature: "gzip", "zstd", "xz", "bzip2" or "lz4". Null
// otherwise: a log's or image's first bytes may be anything, so the name
// and the bytes must both say it. The file's position is left alone.
const char* compression_of(std::FILE* file, const char* path);

// "Error:  '<file>' is gzip-compressed; decompress it first." Returns 1.
int report_compressed(const char* path, const char* format);
