// The operating system's own file calls that the tools need beyond the C
// library: what a path names, private files with unique names, replacing a
// file by renaming, copying a whole file, and cleaning up on an interrupt.
// files_posix.cc implements it on POSIX systems, files_win32.cc on Windows.
// Paths are passed on as the bytes the user gave, never converted.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int PATH_SIZE = 4096;

// What a path names, as far as writing a new text to it is concerned.
enum class path_kind {
  missing,     // nothing yet: a new regular file
  regular,     // a regular file
  other,       // a device, a fifo, a folder, NUL or CON on Windows
  descriptor,  // one of the process's own descriptors (/dev/stdout, /dev/fd/N)
};

struct path_facts {
  path_kind kind;
  int descriptor;      // kind descriptor: its number, or -1 when it is not open
  bool shared;         // a regular file with more than one hard link
  unsigned mode;       // a regular file's permission bits
  std::int64_t owner;  // a regular file's owner and group
  std::int64_t group;
};

// Follows a chain of symbolic links to its end, which may not exist yet;
// false when the chain is too long or a name too long for PATH_SIZE.
bool resolve_links(const char* path, char* end);

// What `path` names now. A descriptor path is recognised by its name before
// anything is opened, so that a file opened later never answers for it.
path_facts look_at(const char* path);

// Whether an existing file may be opened for writing.
bool may_write(const char* path);

// Creates a new, empty file that only its owner may read, with a unique short
// name starting with `prefix`, in the folder of `beside` or, when `beside` is
// null, in the system's temporary folder. Its name goes to `created`. The
// stream is for writing, in text mode when `text` (CR LF on Windows).
std::FILE* create_private_file(const char* beside, const char* prefix, bool text, char* created);

// Gives the file at `path` the permission bits of `old` without the
// set-user-ID and set-group-ID bits, and its owner and group. For a new
// output (`old` missing) the bits are those of a new file under the umask.
enum class attributes_result { given, owner_refused, failed };
attributes_result give_attributes(const char* path, const path_facts& old);

// Renames `from` over `to` in one step. `refused` covers the cases where a
// rename cannot work but writing `to` in place may: another device, a busy
// mount point, a sticky folder, a file held open on Windows.
enum class rename_result { done, refused, failed };
rename_result rename_over(const char* from, const char* to);

// Copies the whole file `from`, byte for byte, to `to`: a path opened for
// writing (created or emptied) or, with `to` null, the open descriptor `fd`
// as the caller opened it.
enum class copy_result { done, open_failed, read_failed, write_failed };
copy_result copy_file(const char* from, const char* to, int fd);

bool remove_file(const char* path);

// Whether an open stream reads a regular file, and its size if so.
bool regular_stream(std::FILE* stream, std::uint64_t* size);

// Reads up to `size` bytes of the stream's file at `offset`, leaving its
// position alone, so that several threads can read one file; or, with
// `offset` READ_HERE, from where the stream stands, as one system call
// reads: a pipe may give less than asked. Returns the bytes read, 0 at the
// end, or -1 after an error (errno says which). A stream without a
// descriptor (a memory stream) is read through the C library.
constexpr std::uint64_t READ_HERE = ~std::uint64_t{0};
long long read_file(std::FILE* stream, std::uint64_t offset, void* buffer, std::size_t size);

// Asks for a pipe buffer of `bytes` when `stream` is a pipe and the system
// allows it; fewer system calls per byte. Does nothing otherwise.
void enlarge_pipe(std::FILE* stream, std::size_t bytes);

// Files removed when the process is ended by SIGINT, SIGTERM or SIGHUP,
// which then ends it by the same signal. A null path clears a slot.
constexpr int CLEANUP_SLOTS = 3;
void remove_on_interrupt(int slot, const char* path);

// While held, those signals wait; releasing them lets a waiting one act.
void hold_interrupts();
void release_interrupts();
