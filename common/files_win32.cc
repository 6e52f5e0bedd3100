// The file calls of common/files.h on Windows. Paths go to the ANSI calls
// as the bytes the program was given, the same bytes the C library's fopen
// takes, so every name means one and the same file.
#include "common/files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

constexpr DWORD COPY_BLOCK_SIZE = 1 << 20;
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int UNIQUE_NAME_TRIES = 100;
const int INTERRUPTS[] = {SIGINT, SIGTERM, SIGBREAK};

char copy_block[COPY_BLOCK_SIZE];

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The folder part of `path`, with its separator; empty for the current one.
bool folder_of(const char* path, char* folder) {
  std::size_t length = std::strlen(path);
  while (length != 0 && !is_separator(path[length - 1])) --length;
  if (length >= PATH_SIZE) return false;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  return true;
}

bool write_all(HANDLE file, const char* bytes, DWORD length) {
  while (length != 0) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, length, &done, nullptr) || done == 0) return false;
    bytes += done;
    length -= done;
  }
  return true;
}

// Opens `path` for writing and empties it if it is a disk file.
HANDLE open_for_rewrite(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)
    file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK && !SetEndOfFile(file)) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

volatile std::sig_atomic_t cleanup_set[CLEANUP_SLOTS];
char cleanup_paths[CLEANUP_SLOTS][PATH_SIZE];
volatile std::sig_atomic_t interrupts_held = 0;
volatile std::sig_atomic_t waiting_interrupt = 0;
bool handlers_installed = false;

void clean_up_and_end(int signal_number) {
  for (int slot = 0; slot < CLEANUP_SLOTS; ++slot)
    if (cleanup_set[slot]) DeleteFileA(cleanup_paths[slot]);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void on_interrupt(int signal_number) {
  if (interrupts_held) {
    waiting_interrupt = signal_number;
    std::signal(signal_number, on_interrupt);
    return;
  }
  clean_up_and_end(signal_number);
}

}  // namespace

bool resolve_links(const char* path, char* end) {
  if (std::strlen(path) >= PATH_SIZE) return false;
  std::strcpy(end, path);
  return true;
}

path_facts look_at(const char* path) {
  path_facts facts = {path_kind::missing, -1, false, 0, 0, 0};
  HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return facts;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = path_kind::other;
  } else {
    facts.kind = path_kind::regular;
    facts.shared = information.nNumberOfLinks > 1;
    facts.mode = information.dwFileAttributes;
  }
  CloseHandle(file);
  return facts;
}

bool may_write(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::FILE* create_private_file(const char* beside, const char* prefix, bool text, char* created) {
  char folder[PATH_SIZE];
  if (beside == nullptr) {
    DWORD length = GetTempPathA(PATH_SIZE, folder);
    if (length == 0 || length >= PATH_SIZE) return nullptr;
  } else if (!folder_of(beside, folder)) {
    return nullptr;
  }
  static unsigned counter = 0;
  for (int attempt = 0; attempt < UNIQUE_NAME_TRIES; ++attempt) {
    unsigned stamp = unsigned(GetTickCount64()) ^ (++counter * 2654435761u);
    int length = std::snprintf(created, PATH_SIZE, "%s%s%lx-%x", folder, prefix,
                               GetCurrentProcessId(), stamp);
    if (length < 0 || length >= PATH_SIZE) return nullptr;
    HANDLE file = CreateFileA(created, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), text ? _O_TEXT : _O_BINARY);
    std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, text ? "w" : "wb");
    if (stream == nullptr) {
      if (fd < 0)
        CloseHandle(file);
      else
        _close(fd);
      DeleteFileA(created);
    }
    return stream;
  }
  return nullptr;
}

// Windows keeps no owner or permission bits of the POSIX kind to carry over.
attributes_result give_attributes(const char*, const path_facts&) {
  return attributes_result::given;
}

// Any refusal leaves the rewrite in place to try: a file held open by
// another program, a folder that allows writing but no renaming, a device
// name such as CON.
rename_result rename_over(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return rename_result::done;
  return rename_result::refused;
}

copy_result copy_file(const char* from, const char* to, int) {
  if (to == nullptr) return copy_result::open_failed;  // no descriptor paths on Windows
  HANDLE in = CreateFileA(from, GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return copy_result::read_failed;
  HANDLE out = open_for_rewrite(to);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return copy_result::open_failed;
  }
  copy_result result = copy_result::done;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, copy_block, COPY_BLOCK_SIZE, &got, nullptr)) {
      result = copy_result::read_failed;
      break;
    }
    if (got == 0) break;
    if (!write_all(out, copy_block, got)) {
      result = copy_result::write_failed;
      break;
    }
  }
  CloseHandle(in);
  if (!CloseHandle(out) && result == copy_result::done) result = copy_result::write_failed;
  return result;
}

bool remove_file(const char* path) { return DeleteFileA(path) != 0; }

bool regular_stream(std::FILE* stream, std::uint64_t* size) {
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  LARGE_INTEGER length;
  if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file, &length))
    return false;
  *size = std::uint64_t(length.QuadPart);
  return true;
}

long long read_file(std::FILE* stream, std::uint64_t offset, void* buffer, std::size_t size) {
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD wanted = size > COPY_BLOCK_SIZE ? COPY_BLOCK_SIZE : DWORD(size);
  DWORD got = 0;
  OVERLAPPED at = {};
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  BOOL done = ReadFile(file, buffer, wanted, &got, offset == READ_HERE ? nullptr : &at);
  if (done) return got;
  DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
  errno = EIO;
  return -1;
}

// Windows pipes take their size when they are made.
void enlarge_pipe(std::FILE*, std::size_t) {}

void remove_on_interrupt(int slot, const char* path) {
  if (path == nullptr) {
    cleanup_set[slot] = 0;
    return;
  }
  if (!handlers_installed) {
    handlers_installed = true;
    for (int signal_number : INTERRUPTS) std::signal(signal_number, on_interrupt);
  }
  cleanup_set[slot] = 0;
  std::strcpy(cleanup_paths[slot], path);
  cleanup_set[slot] = 1;
}

void hold_interrupts() { interrupts_held = 1; }

void release_interrupts() {
  interrupts_held = 0;
  if (waiting_interrupt != 0) clean_up_and_end(waiting_interrupt);
}
