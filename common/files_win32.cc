// The file calls of common/files.h on Windows. The programs keep every
// name as UTF-8, taken from the wide command line; each goes to the wide
// Win32 calls as UTF-16, converted in one place (`wide`), so that a name
// outside the ANSI code page means the file it names.
#include "common/files.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

constexpr DWORD COPY_BLOCK_SIZE = 1 << 20;
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int UNIQUE_NAME_TRIES = 100;
const int INTERRUPTS[] = {SIGINT, SIGTERM, SIGBREAK};

char copy_block[COPY_BLOCK_SIZE];

// A UTF-8 name as UTF-16, for the wide calls; empty when it is no UTF-8 or
// too long, which names no file.
struct wide_name {
  wchar_t text[PATH_SIZE];
};

wide_name wide(const char* path) {
  wide_name name;
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, name.text, PATH_SIZE) == 0)
    name.text[0] = L'\0';
  return name;
}

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

bool write_all(HANDLE file, const char* bytes, DWORD length) {
  while (length != 0) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, length, &done, nullptr) || done == 0) return false;
    bytes += done;
    length -= done;
  }
  return true;
}

// Opens `path` for writing, created if it is missing. Every open of the
// program's files shares deletion, which the clean-up list's handles hold.
// The errno of the last Win32 error, for the reason of a message.
void set_errno_from_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    default:
      errno = EIO;
  }
}

HANDLE open_for_writing(const char* path) {
  HANDLE file = CreateFileW(wide(path).text, GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)
    file = CreateFileW(wide(path).text, GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) set_errno_from_last_error();
  return file;
}

// Empties a disk file from its start; other files (devices) have nothing to empty.
bool empty_file(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return true;
  LARGE_INTEGER start = {};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

HANDLE handle_of(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool rewind_handle(HANDLE file) {
  LARGE_INTEGER start = {};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

// Copies all of `in`, from its start, to `out`.
copy_result copy_between(HANDLE in, HANDLE out) {
  if (!rewind_handle(in)) return copy_result::read_failed;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, copy_block, COPY_BLOCK_SIZE, &got, nullptr)) return copy_result::read_failed;
    if (got == 0) return copy_result::done;
    if (!write_all(out, copy_block, got)) return copy_result::write_failed;
  }
}

// A byte far beyond any file's data, locked as the sign of a rewrite: an
// exclusive lock of it blocks no read or write of the text itself.
constexpr DWORD REWRITE_LOCK_HIGH = 0x7FFFFFFF;
constexpr DWORD REWRITE_LOCK_LOW = 0xFFFFFFFE;

// The clean-up list: files removed by the signal handler, each through a
// handle opened with delete access when it was made, so that it is removed
// where it is even if its folder was renamed. An entry's handle is set
// before `in_use` is.
constexpr int CLEANUP_ENTRIES = 4;
struct cleanup_entry {
  volatile std::sig_atomic_t in_use;
  HANDLE deleter;
};

// Marks the file of `deleter` for deletion once its last handle is closed.
void delete_through(HANDLE deleter) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  SetFileInformationByHandle(deleter, FileDispositionInfo, &disposition, sizeof disposition);
}
cleanup_entry cleanup_list[CLEANUP_ENTRIES];
volatile std::sig_atomic_t hold_depth = 0;
volatile std::sig_atomic_t waiting_interrupt = 0;
bool handlers_installed = false;
unsigned name_counter = 0;

void clean_up_and_end(int signal_number) {
  for (cleanup_entry& entry : cleanup_list)
    if (entry.in_use) delete_through(entry.deleter);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void on_interrupt(int signal_number) {
  if (hold_depth != 0) {
    waiting_interrupt = signal_number;
    std::signal(signal_number, on_interrupt);
    return;
  }
  clean_up_and_end(signal_number);
}

// Puts the file at `path` on the clean-up list; -1 when the list is full
// or no handle to delete it can be had.
int add_to_cleanup_list(const char* path) {
  if (!handlers_installed) {
    handlers_installed = true;
    for (int signal_number : INTERRUPTS) std::signal(signal_number, on_interrupt);
  }
  for (int i = 0; i < CLEANUP_ENTRIES; ++i) {
    cleanup_entry& entry = cleanup_list[i];
    if (entry.in_use) continue;
    entry.deleter =
        CreateFileW(wide(path).text, DELETE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
    if (entry.deleter == INVALID_HANDLE_VALUE) return -1;
    entry.in_use = 1;
    return i;
  }
  return -1;
}

// A stream for the new file's handle, or null after closing it.
std::FILE* stream_of(HANDLE file, bool text) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), text ? _O_TEXT : _O_BINARY);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, text ? "w+" : "w+b");
  if (stream == nullptr) fd < 0 ? CloseHandle(file) : _close(fd);
  return stream;
}

// A stream reading the file of `file` from its start, through a copy of
// the handle; null when that fails.
std::FILE* reading_stream(HANDLE file) {
  HANDLE process = GetCurrentProcess(), copy;
  if (!DuplicateHandle(process, file, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  int fd = rewind_handle(copy)
               ? _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY | _O_RDONLY)
               : -1;
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "rb");
  if (stream == nullptr) fd < 0 ? CloseHandle(copy) : _close(fd);
  return stream;
}

// Whether the last part of `path` is a name that Windows keeps for a
// device in every folder (NUL, CON, COM1, ...), with or without a suffix.
bool is_device_name(const char* path) {
  static constexpr const char* DEVICES[] = {"CON", "PRN", "AUX", "NUL"};
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c)
    if (is_separator(*c)) name = c + 1;
  std::size_t length = std::strcspn(name, ".");
  while (length > 0 && name[length - 1] == ' ') --length;
  char base[5] = "";
  if (length < 3 || length > 4) return false;
  for (std::size_t i = 0; i < length; ++i) base[i] = static_cast<char>(std::toupper(name[i]));
  base[length] = '\0';
  if (length == 4)
    return (std::strncmp(base, "COM", 3) == 0 || std::strncmp(base, "LPT", 3) == 0) &&
           base[3] >= '1' && base[3] <= '9';
  for (const char* device : DEVICES)
    if (std::strcmp(base, device) == 0) return true;
  return false;
}

bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// What the file at `path` is, for comparing files; false when it cannot be
// looked at or is no file on a disk.
bool disk_file_information(const char* path, BY_HANDLE_FILE_INFORMATION& information,
                           DWORD flags = 0) {
  HANDLE file = CreateFileW(wide(path).text, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileType(file) == FILE_TYPE_DISK &&
               GetFileInformationByHandle(file, &information) &&
               (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  return known;
}

}  // namespace

// The folder part of `path`, with its separator; empty for the current one.
bool folder_of(const char* path, char* folder) {
  std::size_t length = std::strlen(path);
  while (length != 0 && !is_separator(path[length - 1])) --length;
  if (length >= PATH_SIZE) return false;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  return true;
}

bool temporary_folder(char* folder) {
  wchar_t name[PATH_SIZE];
  DWORD length = GetTempPathW(PATH_SIZE, name);
  return length != 0 && length < PATH_SIZE &&
         WideCharToMultiByte(CP_UTF8, 0, name, -1, folder, PATH_SIZE, nullptr, nullptr) != 0;
}

// Makes the file in `folder` (empty or ending in a separator) under a name
// not taken yet, on the clean-up list from the moment it exists.
bool create_temp_file_in(const char* folder, const char* prefix, bool text, temp_file& file) {
  file.stream = nullptr;
  file.entry = -1;
  for (int attempt = 0; attempt < UNIQUE_NAME_TRIES; ++attempt) {
    unsigned stamp = unsigned(GetTickCount64()) ^ (++name_counter * 2654435761u);
    int length = std::snprintf(file.path, PATH_SIZE, "%s%s%lx-%x", folder, prefix,
                               GetCurrentProcessId(), stamp);
    if (length < 0 || length >= PATH_SIZE) return false;
    hold_interrupts();
    HANDLE handle = CreateFileW(wide(file.path).text, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    bool taken = handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    if (handle != INVALID_HANDLE_VALUE) {
      file.entry = add_to_cleanup_list(file.path);
      file.stream = file.entry < 0 ? nullptr : stream_of(handle, text);
      if (file.entry < 0) CloseHandle(handle);
      if (file.stream == nullptr && file.entry >= 0) {
        delete_through(cleanup_list[file.entry].deleter);
        keep_temp_file(file);
      } else if (file.stream == nullptr) {
        DeleteFileW(wide(file.path).text);
      }
    }
    release_interrupts();
    if (!taken) return file.stream != nullptr;
  }
  return false;
}

char** take_arguments(int& argc, char** argv, argument_store& store) {
  int count = 0;
  wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide_arguments == nullptr) return argv;
  std::size_t used = 0;
  bool complete = count <= ARGUMENTS_MAX;
  for (int i = 0; complete && i < count; ++i) {
    char* at = store.text + used;
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide_arguments[i], -1, at,
                                           int(ARGUMENT_TEXT_SIZE - used), nullptr, nullptr);
    complete = length != 0;
    store.values[i] = at;
    used += std::size_t(length);
  }
  LocalFree(wide_arguments);
  if (!complete) return argv;  // cannot be: the command line fits the store
  store.values[count] = nullptr;
  argc = count;
  return store.values;
}

// Windows has no names of descriptors: only the standard ones are guarded.
void guard_descriptors(int, char**) {
  for (int fd = 0; fd <= 2; ++fd)
    if (_get_osfhandle(fd) < 0) _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
}

std::FILE* open_for_reading(const char* path) { return _wfopen(wide(path).text, L"rb"); }

std::FILE* open_input(const char* path) {
  if (std::strcmp(path, "-") != 0) return open_for_reading(path);
  const int fd = _dup(0);
  if (fd < 0) {
    errno = EBADF;
    return nullptr;
  }
  _setmode(fd, _O_BINARY);
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK)
    _lseeki64(fd, 0, SEEK_SET);
  std::FILE* stream = _fdopen(fd, "rb");
  if (stream == nullptr) _close(fd);
  return stream;
}

bool same_regular_file(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return disk_file_information(a, first) && disk_file_information(b, second) &&
         same_file(first, second);
}

bool resolve_links(const char* path, char* end) {
  if (std::strlen(path) >= PATH_SIZE) return false;
  std::strcpy(end, path);
  return true;
}

path_facts look_at(const char* path) {
  path_facts facts = {path_kind::missing, -1, false, false};
  if (is_device_name(path)) {
    facts.kind = path_kind::other;
    return facts;
  }
  HANDLE file = CreateFileW(wide(path).text, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return facts;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = path_kind::other;
  } else {
    facts.kind = path_kind::regular;
    facts.shared = information.nNumberOfLinks > 1;
  }
  CloseHandle(file);
  return facts;
}

bool is_read_only(const char* path) {
  const DWORD attributes = GetFileAttributesW(wide(path).text);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool may_write(const char* path) {
  HANDLE file =
      CreateFileW(wide(path).text, GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void remove_temp_file(temp_file& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.entry >= 0) delete_through(cleanup_list[file.entry].deleter);
  keep_temp_file(file);
}

void keep_temp_file(temp_file& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.entry < 0) return;
  cleanup_entry& entry = cleanup_list[file.entry];
  entry.in_use = 0;
  CloseHandle(entry.deleter);
  file.entry = -1;
}

std::FILE* read_temp_file(temp_file& file) {
  return flush_temp_file(file) ? reading_stream(handle_of(file.stream)) : nullptr;
}

void hold_interrupts() { hold_depth = hold_depth + 1; }

void release_interrupts() {
  hold_depth = hold_depth - 1;
  if (hold_depth == 0 && waiting_interrupt != 0) clean_up_and_end(waiting_interrupt);
}

file_attributes attributes_of(const char*) { return {false, 0, 0, 0}; }

// Windows keeps no owner or permission bits of the POSIX kind to carry over.
attributes_result give_attributes(temp_file&, const file_attributes&) {
  return attributes_result::given;
}

namespace {

// Whether `path` itself, a link not followed, is the file of `held`.
bool names_file_not_followed(const char* path, HANDLE held) {
  BY_HANDLE_FILE_INFORMATION named, locked;
  return disk_file_information(path, named, FILE_FLAG_OPEN_REPARSE_POINT) &&
         GetFileInformationByHandle(held, &locked) && same_file(named, locked);
}

}  // namespace

// Any refusal leaves the rewrite in place to try: a file held open by
// another program, a folder that allows writing but no renaming, a device
// name such as CON.
rename_result rename_staging_over(temp_file& staging, const char* to, const locked_file& read) {
  if (read.handle != NO_HANDLE &&
      !names_file_not_followed(to, reinterpret_cast<HANDLE>(read.handle)))
    return rename_result::replaced;
  if (MoveFileExW(wide(staging.path).text, wide(to).text, MOVEFILE_REPLACE_EXISTING))
    return rename_result::done;
  return rename_result::refused;
}

placing_result place_staging(temp_file& staging, const char* to) {
  if (MoveFileExW(wide(staging.path).text, wide(to).text, 0)) return placing_result::done;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? placing_result::taken
                                                                     : placing_result::failed;
}

copy_result copy_temp_file(temp_file& from, const char* to) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  HANDLE out = open_for_writing(to);
  if (out == INVALID_HANDLE_VALUE || !empty_file(out)) {
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    return copy_result::open_failed;
  }
  copy_result result = copy_between(handle_of(from.stream), out);
  if (!CloseHandle(out) && result == copy_result::done) result = copy_result::write_failed;
  return result;
}

copy_result copy_temp_file_to_descriptor(temp_file& from, int fd) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (out == INVALID_HANDLE_VALUE) return copy_result::open_failed;
  return copy_between(handle_of(from.stream), out);
}

bool open_for_rewrite(const char* path, rewrite_open how, locked_file& file) {
  const DWORD disposition = how == rewrite_open::create       ? OPEN_ALWAYS
                            : how == rewrite_open::create_new ? CREATE_NEW
                                                              : OPEN_EXISTING;
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Reading serves a template that is also the output, and the kept copy
  // of the old text; a file that only allows writing is still rewritten.
  for (DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD(GENERIC_WRITE), DWORD(GENERIC_READ)}) {
    handle = CreateFileW(wide(path).text, access, SHARE_ALL, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) break;
  }
  if (handle == INVALID_HANDLE_VALUE) set_errno_from_last_error();
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  return handle != INVALID_HANDLE_VALUE;
}

// The lock is asked for without waiting, again every POLL_MS, so that the
// answer is always the system's own: held, or not to be had here. Only a
// file system without byte-range locks counts as locked without one; any
// other refusal is asked again.
bool lock_for_rewrite(locked_file& file, int wait_ms) {
  constexpr DWORD POLL_MS = 20;
  HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
  for (int waited = 0;; waited += int(POLL_MS)) {
    OVERLAPPED at = {};
    at.Offset = REWRITE_LOCK_LOW;
    at.OffsetHigh = REWRITE_LOCK_HIGH;
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
      return true;
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return true;
    if (wait_ms >= 0 && waited >= wait_ms) return false;
    Sleep(POLL_MS);
  }
}

bool names_locked_file(const locked_file& file, const char* path) {
  BY_HANDLE_FILE_INFORMATION held, named;
  return GetFileInformationByHandle(reinterpret_cast<HANDLE>(file.handle), &held) &&
         disk_file_information(path, named) && same_file(held, named);
}

bool locked_file_is_regular(const locked_file& file) {
  HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::FILE* read_locked_file(locked_file& file) {
  return reading_stream(reinterpret_cast<HANDLE>(file.handle));
}

copy_result rewrite_locked(locked_file& file, temp_file& from) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  HANDLE out = reinterpret_cast<HANDLE>(file.handle);
  return empty_file(out) ? copy_between(handle_of(from.stream), out) : copy_result::write_failed;
}

copy_result copy_locked_file(locked_file& from, temp_file& to) {
  if (!flush_temp_file(to)) return copy_result::write_failed;
  return copy_between(reinterpret_cast<HANDLE>(from.handle), handle_of(to.stream));
}

bool unlock_and_close(locked_file& file) {
  bool closed = CloseHandle(reinterpret_cast<HANDLE>(file.handle)) != 0;  // the lock goes with it
  file.handle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  return closed;
}

bool regular_stream(std::FILE* stream, std::uint64_t* size) {
  HANDLE file = handle_of(stream);
  LARGE_INTEGER length;
  if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file, &length))
    return false;
  *size = std::uint64_t(length.QuadPart);
  return true;
}

namespace {

// One ReadFile call, at `at` or, when it is null, where the file stands.
long long read_once(std::FILE* stream, OVERLAPPED* at, void* buffer, std::size_t size) {
  HANDLE file = handle_of(stream);
  DWORD wanted = size > COPY_BLOCK_SIZE ? COPY_BLOCK_SIZE : DWORD(size);
  DWORD got = 0;
  if (ReadFile(file, buffer, wanted, &got, at)) return got;
  DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
  errno = EIO;
  return -1;
}

}  // namespace

// A read at an offset moves the file pointer of a synchronous handle, which
// the stream reads from: it is put back, so that a look at a file's first
// bytes leaves its stream where it stood.
long long read_file_at(std::FILE* stream, std::uint64_t offset, void* buffer, std::size_t size) {
  OVERLAPPED at = {};
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  HANDLE file = handle_of(stream);
  LARGE_INTEGER none = {}, position;
  const bool kept = SetFilePointerEx(file, none, &position, FILE_CURRENT) != 0;
  const long long got = read_once(stream, &at, buffer, size);
  if (kept) SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  return got;
}

long long read_stream(std::FILE* stream, void* buffer, std::size_t size) {
  return read_once(stream, nullptr, buffer, size);
}

// Windows pipes take their size when they are made.
void enlarge_pipe(std::FILE*, std::size_t) {}

bool standard_error_is_separate() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return false;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return true;
  DWORD mode;
  if (GetConsoleMode(error, &mode) && GetConsoleMode(output, &mode)) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  if (!GetFileInformationByHandle(error, &a) || !GetFileInformationByHandle(output, &b))
    return true;
  return !same_file(a, b);
}

bool standard_error_is_open() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  return error != nullptr && error != INVALID_HANDLE_VALUE;
}

bool standard_error_is_terminal() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool names_standard_output(const char* path) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION a, b;
  return output != nullptr && output != INVALID_HANDLE_VALUE &&
         GetFileType(output) == FILE_TYPE_DISK && GetFileInformationByHandle(output, &a) &&
         disk_file_information(path, b) && same_file(a, b);
}

bool standard_error_is_output(const char* output_path) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  if (error == nullptr || error == INVALID_HANDLE_VALUE || GetConsoleMode(error, &mode))
    return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  if (!GetFileInformationByHandle(error, &a)) return false;
  if (output_path != nullptr) return disk_file_information(output_path, b) && same_file(a, b);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandle(output, &b) && same_file(a, b);
}

namespace {

constexpr std::size_t CONSOLE_PIECE = 4096;  // UTF-8 bytes converted at a time

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// UTF-8 text to a console through the wide call, in pieces that end
// between characters.
bool write_to_console(HANDLE console, const char* bytes, std::size_t length) {
  wchar_t text[CONSOLE_PIECE];
  while (length != 0) {
    std::size_t piece = length < CONSOLE_PIECE ? length : CONSOLE_PIECE;
    while (piece < length && piece > 1 && (static_cast<unsigned char>(bytes[piece]) & 0xC0) == 0x80)
      --piece;
    const int count = MultiByteToWideChar(CP_UTF8, 0, bytes, int(piece), text, int(CONSOLE_PIECE));
    DWORD written = 0;
    if (count == 0 || !WriteConsoleW(console, text, DWORD(count), &written, nullptr)) return false;
    bytes += piece;
    length -= piece;
  }
  return true;
}

}  // namespace

// A stream that is no console after all (the console call refused it)
// gets the bytes as they are.
void write_to_stream(std::FILE* stream, const char* bytes, std::size_t length) {
  HANDLE handle = handle_of(stream);
  if (is_console(handle)) {
    std::fflush(stream);
    if (write_to_console(handle, bytes, length)) return;
  }
  std::fwrite(bytes, 1, length, stream);
}

bool write_to_descriptor(int fd, const char* bytes, std::size_t length) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle != INVALID_HANDLE_VALUE && is_console(handle) &&
      write_to_console(handle, bytes, length))
    return true;
  while (length != 0) {
    int done = _write(fd, bytes, unsigned(length));
    if (done <= 0) return false;
    bytes += done;
    length -= std::size_t(done);
  }
  return true;
}
