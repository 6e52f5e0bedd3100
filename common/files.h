// The operating system's own file calls that the tools need beyond the C
// library: what a path names, temporary files removed when a stopping
// signal ends the program, replacing a file by renaming, copying a whole
// file. files_posix.cc implements it on POSIX systems, files_win32.cc on
// Windows. Paths are the bytes the user gave; on Windows those are UTF-8,
// converted to UTF-16 only where they reach a Win32 call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int PATH_SIZE = 4096;

// What a path names, as far as writing a new text to it is concerned.
enum class path_kind {
  missing,     // nothing yet: a new regular file
  regular,     // a regular file
  other,       // a device, a fifo, a folder, a device name on Windows (NUL, CON.vh)
  descriptor,  // one of the process's own descriptors (/dev/stdout, /dev/fd/N)
};

struct path_facts {
  path_kind kind;
  int descriptor;  // kind descriptor: its number, or -1 when it is not open
  bool shared;     // a regular file with more than one hard link
  bool extras;     // a regular file with extended attributes or an ACL, which a new one lacks
};

// The program's arguments, as take_arguments hands them on.
constexpr int ARGUMENTS_MAX = 16384;  // a Windows command line has at most 32767 characters
constexpr std::size_t ARGUMENT_TEXT_SIZE = 4 * 32768;
struct argument_store {
  char* values[ARGUMENTS_MAX + 1];
  char text[ARGUMENT_TEXT_SIZE];
};

// Run before anything else looks at the arguments: POSIX gives them on as
// they are (returns `argv`); on Windows they are taken from the wide
// command line as UTF-8 into `store`, so that a name outside the ANSI code
// page is as typed, where the narrow one has "?" for it.
char** take_arguments(int& argc, char** argv, argument_store& store);

// Run first in every program: puts the null device on each of the standard
// descriptors 0, 1 and 2 that is closed, so that no file the program opens
// becomes one of them, in the direction that keeps it unusable: reading or
// writing it fails as on a closed descriptor, and every path that names it
// (/dev/stdin, /dev/fd/2, ...) is still not open. A descriptor that one of
// the arguments names (/dev/fd/5) and that is closed is taken the same way,
// so that the name never comes to mean a file of the program's own.
void guard_descriptors(int argc, char** argv);

// Opens an input file for reading in binary mode, as fopen does, except
// that a path naming a standard descriptor that was closed is not open.
std::FILE* open_for_reading(const char* path);

// Opens an input that may be given as "-": standard input, read from the
// start of its file where it is one (the same as /dev/stdin on Linux, which
// Windows lacks); any other path as open_for_reading opens it. "./-" names a
// file of that name.
std::FILE* open_input(const char* path);

// Whether both paths name one and the same regular file (the same device
// and inode, however each is spelt); false when either is no regular file.
bool same_regular_file(const char* a, const char* b);

// Follows a chain of symbolic links to its end, which may not exist yet;
// false when the chain is too long or a name too long for PATH_SIZE.
bool resolve_links(const char* path, char* end);

// What `path` names now. A descriptor path is recognised by its name before
// anything is opened, so that a file opened later never answers for it.
path_facts look_at(const char* path);

// Whether an existing file may be opened for writing.
bool may_write(const char* path);

// Whether the regular file at `path` allows no writing to anyone: no write
// bit at all (POSIX), the read-only attribute (Windows). Such a file is
// never replaced or rewritten, by root neither, whose open would succeed.
bool is_read_only(const char* path);

// What a regular file hands on to the text that replaces it: POSIX
// permission bits, owner and group. Windows has none of them to carry
// over: there `known` stays false and give_attributes does nothing.
struct file_attributes {
  bool known;  // false: no regular file was there
  unsigned mode;
  std::int64_t owner;
  std::int64_t group;
};

file_attributes attributes_of(const char* path);

// A new file of the program's own, with a unique short name, that only its
// owner may read. From its creation until remove_temp_file or
// keep_temp_file it is on the clean-up list: a stopping signal (SIGHUP,
// SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU,
// SIGXFSZ, SIGVTALRM, SIGPROF; on Windows SIGINT, SIGTERM, SIGBREAK) removes
// it, in its folder even if that was renamed meanwhile, and then ends the
// program by the same signal. A signal the caller ignores stays ignored.
// The file is read and written only through the descriptor that created
// it, never opened again by its name, which another user may have taken
// over meanwhile in a folder they can write.
struct temp_file {
  std::FILE* stream;  // open for writing and reading until removed or kept; null when none
  int entry;          // its place on the clean-up list, -1 when it is on none
  char path[PATH_SIZE];
};

// Creates the file in the folder of `beside`, or in the system's temporary
// folder, its name starting with `prefix`, open for writing, in text mode
// when `text` (CR LF on Windows). Returns false when it cannot be made.
bool create_temp_file_beside(const char* beside, const char* prefix, bool text, temp_file& file);
bool create_temp_file_in_temp_folder(const char* prefix, bool text, temp_file& file);

// The platform's part of making one: the folder part of `path`, and the
// system's temporary folder (TMPDIR, else /tmp; on Windows GetTempPath),
// each ready for a name to follow; the file made in such a folder. Each is
// false when it cannot be had.
bool folder_of(const char* path, char* folder);
bool temporary_folder(char* folder);
bool create_temp_file_in(const char* folder, const char* prefix, bool text, temp_file& file);

// Closes the stream if it is still open, removes the file and takes it off
// the clean-up list.
void remove_temp_file(temp_file& file);

// Closes the stream if it is still open, takes the file off the clean-up
// list and leaves it where it is (renamed over an output, or left for the
// user).
void keep_temp_file(temp_file& file);

// Gives the temporary file the permission bits of `old` without the
// set-user-ID and set-group-ID bits, and its owner and group; when `old` is
// not known, the bits of a new file under the umask.
enum class attributes_result { given, owner_refused, failed };
attributes_result give_attributes(temp_file& file, const file_attributes& old);

// Flushes what was written to the file; true when every write to it
// succeeded. The file stays open.
bool flush_temp_file(temp_file& file);

// A new stream that reads the whole file from its start, through a copy of
// its own descriptor; null when that fails. The caller closes it.
std::FILE* read_temp_file(temp_file& file);

// While held, the stopping signals wait; the last release lets a waiting
// one act. Holds nest.
void hold_interrupts();
void release_interrupts();

// A file rewritten in place, open for writing (and for reading where its
// permissions allow) and locked, so that a second run that rewrites the
// same file waits until the first one closes it. The rewrite goes through
// the locked descriptor or handle.
struct locked_file {
  std::intptr_t handle;  // -1 (INVALID_HANDLE_VALUE) when none is open
};
constexpr std::intptr_t NO_HANDLE = -1;

// Renames the staging file over `to`, a name in the folder it was made in,
// through the folder held since then, in one step. When `read` is locked,
// `to` must still name that file, links not followed: `replaced` when
// another file took the name meanwhile, and nothing is renamed. `refused`
// covers the cases where a rename cannot work but writing `to` in place
// may: another device, a busy mount point, a sticky folder, a file held
// open on Windows.
enum class rename_result { done, refused, replaced, failed };
rename_result rename_staging_over(temp_file& staging, const char* to, const locked_file& read);

// Moves the staging file to `to` as rename_staging_over does, only if
// nothing is there yet; `taken` when another program made `to` meanwhile.
enum class placing_result { done, taken, failed };
placing_result place_staging(temp_file& staging, const char* to);

// Copies the whole temporary file, byte for byte, to the path `to`, opened
// for writing (created or emptied), or to the open descriptor `fd` as the
// caller opened it.
enum class copy_result { done, open_failed, read_failed, write_failed };
copy_result copy_temp_file(temp_file& from, const char* to);
copy_result copy_temp_file_to_descriptor(temp_file& from, int fd);

// Opens the file at `path` for a rewrite: only an existing one, or one
// created if it is missing, or only a new one (errno EEXIST when there is
// one); false when it cannot be opened (errno says why). It is not locked
// yet.
enum class rewrite_open { existing, create, create_new };
bool open_for_rewrite(const char* path, rewrite_open how, locked_file& file);

// Locks an opened file against a second rewrite. Waits at most `wait_ms`
// milliseconds (without end when it is negative) and returns false when the
// lock is still held by another. A file system without locks counts as
// locked.
bool lock_for_rewrite(locked_file& file, int wait_ms);

// Whether `path` still names the locked file, and not one renamed over it
// since it was opened.
bool names_locked_file(const locked_file& file, const char* path);

// Whether the locked file is a regular file (no device, fifo or folder).
bool locked_file_is_regular(const locked_file& file);

// A new stream that reads the locked file from its start (a template that
// is also the output); null when that fails. The caller closes it.
std::FILE* read_locked_file(locked_file& file);

// Empties the locked file and copies the whole temporary file into it.
copy_result rewrite_locked(locked_file& file, temp_file& from);

// Copies the locked file's whole text into the temporary file.
copy_result copy_locked_file(locked_file& from, temp_file& to);

// Closes the file, which ends the lock; false when closing it failed.
bool unlock_and_close(locked_file& file);

// Whether an open stream reads a regular file, and its size if so.
bool regular_stream(std::FILE* stream, std::uint64_t* size);

// Reads up to `size` bytes of the stream's file at `offset`, leaving its
// position alone, so that several threads can read one file. Returns the
// bytes read, 0 at the end, or -1 after an error (errno says which).
long long read_file_at(std::FILE* stream, std::uint64_t offset, void* buffer, std::size_t size);

// Reads from where the stream stands, as one system call reads: a pipe may
// give less than asked. Returns as read_file_at does.
long long read_stream(std::FILE* stream, void* buffer, std::size_t size);

// Whether standard error is open and another file than standard output
// (POSIX: another device or inode; Windows: another file, or not both
// consoles), so that a line written to both is not seen twice.
bool standard_error_is_separate();

// Whether standard error is open.
bool standard_error_is_open();

// Whether standard error is a terminal (a console on Windows).
bool standard_error_is_terminal();

// Whether `path` names the regular file that standard output writes.
bool names_standard_output(const char* path);

// Whether standard error is the same open file as the output at
// `output_path` (standard output when it is null) and that file is no
// terminal: a warning written there would land in the output.
bool standard_error_is_output(const char* output_path);

// Writes the bytes to the descriptor in one call where the system takes
// them at once (a line of a message, so that lines of programs that share
// a log never mix); false when the write failed. A Windows console is
// given the UTF-8 text through the wide console call, so that names show
// as typed; a redirected stream gets the UTF-8 bytes.
bool write_to_descriptor(int fd, const char* bytes, std::size_t length);

// Writes UTF-8 text to a stream as write_to_descriptor does, after what
// the stream holds (a line of a message among a program's output).
void write_to_stream(std::FILE* stream, const char* bytes, std::size_t length);

// Asks for a pipe buffer of `bytes` when `stream` is a pipe and the system
// allows it; fewer system calls per byte. Does nothing otherwise.
void enlarge_pipe(std::FILE* stream, std::size_t bytes);
