// The file calls of common/files.h on POSIX systems.
#include "common/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace {

constexpr int SYMLINK_HOPS_MAX = 40;
constexpr std::size_t COPY_BLOCK_SIZE = 1 << 20;
constexpr const char* DEFAULT_TEMPORARY_FOLDER = "/tmp";
// The signals that end a process by default and that a caller or a pipe
// may send; QUIT, XCPU and XFSZ also dump core.
const int STOPPING_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,   SIGTERM,
                                SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

char copy_block[COPY_BLOCK_SIZE];

// `path` without "." parts and doubled slashes, in `clean`.
void without_dot_parts(const char* path, char* clean) {
  char* at = clean;
  for (const char* c = path; *c != '\0';) {
    if (*c == '/' && at != clean && at[-1] == '/') {
      ++c;
    } else if (*c == '.' && (c == path || c[-1] == '/') && (c[1] == '/' || c[1] == '\0')) {
      c += c[1] == '/' ? 2 : 1;
    } else {
      *at++ = *c++;
    }
  }
  if (at > clean + 1 && at[-1] == '/') --at;
  *at = '\0';
}

// The decimal number that `digits` is, or -1 (not digits only, or more
// than nine of them).
int small_number(const char* digits) {
  if (*digits == '\0' || std::strlen(digits) > 9) return -1;
  int number = 0;
  for (const char* c = digits; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    number = number * 10 + (*c - '0');
  }
  return number;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool same_folder(const struct stat& folder, const char* other) {
  struct stat facts;
  return stat(other, &facts) == 0 && same_file(facts, folder);
}

// The number of the process's own descriptor that `path` names, else -1:
// "/dev/stdin", "/dev/stdout", "/dev/stderr" and "/dev/fd/N" by name, and
// N in a folder that is, once links are followed, the process's
// /proc/self/fd or /proc/thread-self/fd (also as /proc/<pid>/fd,
// /proc/<pid>/task/<tid>/fd or /dev/fd/../fd).
int descriptor_named(const char* path) {
  if (std::strlen(path) >= PATH_SIZE) return -1;
  char clean[PATH_SIZE];
  without_dot_parts(path, clean);
  if (std::strcmp(clean, "/dev/stdin") == 0) return 0;
  if (std::strcmp(clean, "/dev/stdout") == 0) return 1;
  if (std::strcmp(clean, "/dev/stderr") == 0) return 2;
  if (std::strncmp(clean, "/dev/fd/", 8) == 0 && small_number(clean + 8) >= 0)
    return small_number(clean + 8);
  char* slash = std::strrchr(clean, '/');
  if (slash == nullptr || slash == clean || small_number(slash + 1) < 0) return -1;
  *slash = '\0';
  struct stat folder;
  if (stat(clean, &folder) != 0 || !S_ISDIR(folder.st_mode)) return -1;
  if (!same_folder(folder, "/proc/self/fd") && !same_folder(folder, "/proc/thread-self/fd"))
    return -1;
  return small_number(slash + 1);
}

// Whether the descriptor is open as the caller handed it over. What
// guard_descriptors put on a closed descriptor is marked close-on-exec,
// which no inherited descriptor can be; the kit's own files that are marked
// so count as not open too.
bool descriptor_is_open(int fd) {
  int flags = fcntl(fd, F_GETFD);
  return flags != -1 && (flags & FD_CLOEXEC) == 0;
}

bool write_all(int fd, const char* bytes, std::size_t length) {
  while (length != 0) {
    ssize_t done = write(fd, bytes, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    length -= std::size_t(done);
  }
  return true;
}

// Copies everything of `from` from its start, where it is a file.
copy_result copy_between(int from, int to) {
  lseek(from, 0, SEEK_SET);  // a pipe or device has no start to go back to
  for (;;) {
    ssize_t got = read(from, copy_block, COPY_BLOCK_SIZE);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return copy_result::read_failed;
    if (got == 0) return copy_result::done;
    if (!write_all(to, copy_block, std::size_t(got))) return copy_result::write_failed;
  }
}

// Extended attributes, an ACL among them, which a new file would not have.
bool has_extended_attributes(const char* path) {
#ifdef __linux__
  return listxattr(path, nullptr, 0) > 0;
#else
  (void)path;
  return false;
#endif
}

// The clean-up list: files removed by the signal handler. An entry's
// folder and name are complete before `in_use` is set.
constexpr int CLEANUP_ENTRIES = 4;
struct cleanup_entry {
  volatile sig_atomic_t in_use;
  int folder;  // a descriptor of the file's folder, which the name is relative to
  char name[PATH_SIZE];
};
cleanup_entry cleanup_list[CLEANUP_ENTRIES];
bool handlers_installed = false;
int hold_depth = 0;

void on_interrupt(int signal_number) {
  for (cleanup_entry& entry : cleanup_list)
    if (entry.in_use) unlinkat(entry.folder, entry.name, 0);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
}

// A signal the caller ignores (nohup) stays ignored.
void install_handlers() {
  handlers_installed = true;
  for (int signal_number : STOPPING_SIGNALS) {
    struct sigaction old = {};
    sigaction(signal_number, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = on_interrupt;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

void change_interrupt_mask(int how) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : STOPPING_SIGNALS) sigaddset(&set, signal_number);
  sigprocmask(how, &set, nullptr);
}

// Puts the file `name` of the open folder `folder` on the clean-up list;
// -1 when the list is full.
int add_to_cleanup_list(int folder, const char* name) {
  if (!handlers_installed) install_handlers();
  for (int i = 0; i < CLEANUP_ENTRIES; ++i) {
    cleanup_entry& entry = cleanup_list[i];
    if (entry.in_use) continue;
    entry.folder = folder;
    std::strcpy(entry.name, name);
    entry.in_use = 1;
    return i;
  }
  return -1;
}

}  // namespace

// The folder part of `path` ("." when it has none) followed by '/'.
bool folder_of(const char* path, char* folder) {
  const char* slash = std::strrchr(path, '/');
  std::size_t length = slash == nullptr ? 0 : std::size_t(slash - path) + 1;
  if (length >= PATH_SIZE) return false;
  if (length == 0) {
    std::strcpy(folder, "./");
  } else {
    std::memcpy(folder, path, length);
    folder[length] = '\0';
  }
  return true;
}

// The system's temporary folder, as TMPDIR names it (as it does for every
// POSIX tool), followed by '/'.
bool temporary_folder(char* folder) {
  const char* named = std::getenv("TMPDIR");
  if (named == nullptr || named[0] != '/') named = DEFAULT_TEMPORARY_FOLDER;
  if (std::strlen(named) + 2 > PATH_SIZE) return false;
  std::strcpy(folder, named);
  std::strcat(folder, "/");
  return true;
}

// Makes the file in `folder` (ending in '/') with mkstemp, on the clean-up
// list from the moment it exists. The list keeps a descriptor of the folder,
// so that the file is removed where it is even if the folder is renamed.
bool create_temp_file_in(const char* folder, const char* prefix, bool text, temp_file& file) {
  file.stream = nullptr;
  file.entry = -1;
  int length = std::snprintf(file.path, PATH_SIZE, "%s%sXXXXXX", folder, prefix);
  if (length < 0 || length >= PATH_SIZE) return false;
  int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return false;
  hold_interrupts();
  int fd = mkstemp(file.path);  // mode 0600, never an existing name
  if (fd >= 0) {
    const char* name = file.path + std::strlen(folder);
    file.entry = add_to_cleanup_list(folder_fd, name);
    file.stream = file.entry < 0 ? nullptr : fdopen(fd, text ? "w+" : "w+b");
    if (file.stream == nullptr) {
      close(fd);
      unlinkat(folder_fd, name, 0);
      keep_temp_file(file);
    }
  }
  if (file.entry < 0) close(folder_fd);
  release_interrupts();
  return file.stream != nullptr;
}

char** take_arguments(int&, char** argv, argument_store&) { return argv; }

void guard_descriptors(int argc, char** argv) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is `fd`; the root folder stands in where
    // there is no /dev (an empty root).
    int mode = (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
    if (open("/dev/null", mode) < 0) open("/", O_RDONLY | O_CLOEXEC);
  }
  for (int i = 1; i < argc; ++i) {
    const int named = descriptor_named(argv[i]);
    if (named <= 2 || fcntl(named, F_GETFD) != -1 || errno != EBADF) continue;
    int stand_in = open("/", O_RDONLY | O_CLOEXEC);
    if (stand_in < 0) continue;
    fcntl(stand_in, F_DUPFD_CLOEXEC, named);  // `named` itself, the lowest free one from it
    close(stand_in);
  }
}

std::FILE* open_for_reading(const char* path) {
  int named = descriptor_named(path);
  if (named >= 0 && !descriptor_is_open(named)) {
    errno = EBADF;
    return nullptr;
  }
  return std::fopen(path, "rb");
}

std::FILE* open_input(const char* path) {
  return open_for_reading(std::strcmp(path, "-") == 0 ? "/dev/stdin" : path);
}

bool same_regular_file(const char* a, const char* b) {
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && S_ISREG(first.st_mode) &&
         S_ISREG(second.st_mode) && same_file(first, second);
}

bool resolve_links(const char* path, char* end) {
  if (std::strlen(path) >= PATH_SIZE) return false;
  std::strcpy(end, path);
  for (int hop = 0;; ++hop) {
    if (descriptor_named(end) >= 0) return true;  // /dev/stdout is no file to follow
    struct stat facts;
    if (lstat(end, &facts) != 0 || !S_ISLNK(facts.st_mode)) return true;
    if (hop == SYMLINK_HOPS_MAX) return false;
    char target[PATH_SIZE];
    ssize_t length = readlink(end, target, PATH_SIZE - 1);
    if (length < 0) return false;
    target[length] = '\0';
    char folder[PATH_SIZE];
    if (target[0] == '/') {
      folder[0] = '\0';
    } else if (!folder_of(end, folder)) {
      return false;
    }
    if (std::strlen(folder) + std::size_t(length) >= PATH_SIZE) return false;
    std::strcat(folder, target);
    std::strcpy(end, folder);
  }
}

path_facts look_at(const char* path) {
  path_facts facts = {path_kind::missing, -1, false, false};
  int named = descriptor_named(path);
  if (named >= 0) {
    facts.kind = path_kind::descriptor;
    facts.descriptor = descriptor_is_open(named) ? named : -1;
    return facts;
  }
  struct stat status;
  if (stat(path, &status) != 0) return facts;
  if (!S_ISREG(status.st_mode)) {
    facts.kind = path_kind::other;
    return facts;
  }
  facts.kind = path_kind::regular;
  facts.shared = status.st_nlink > 1;
  facts.extras = has_extended_attributes(path);
  return facts;
}

bool is_read_only(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

bool may_write(const char* path) {
  int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void remove_temp_file(temp_file& file) {
  if (file.entry >= 0) unlinkat(cleanup_list[file.entry].folder, cleanup_list[file.entry].name, 0);
  keep_temp_file(file);
}

void keep_temp_file(temp_file& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.entry < 0) return;
  cleanup_entry& entry = cleanup_list[file.entry];
  entry.in_use = 0;
  close(entry.folder);
  file.entry = -1;
}

namespace {

// A stream reading the file of `fd` from its start, through a copy of the
// descriptor; null when that fails.
std::FILE* reading_stream(int fd) {
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return nullptr;
  std::FILE* stream = lseek(copy, 0, SEEK_SET) == 0 ? fdopen(copy, "rb") : nullptr;
  if (stream == nullptr) close(copy);
  return stream;
}

}  // namespace

std::FILE* read_temp_file(temp_file& file) {
  return flush_temp_file(file) ? reading_stream(fileno(file.stream)) : nullptr;
}

void hold_interrupts() {
  if (hold_depth++ == 0) change_interrupt_mask(SIG_BLOCK);
}

void release_interrupts() {
  if (--hold_depth == 0) change_interrupt_mask(SIG_UNBLOCK);
}

file_attributes attributes_of(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return {false, 0, 0, 0};
  return {true, unsigned(status.st_mode & 07777), status.st_uid, status.st_gid};
}

attributes_result give_attributes(temp_file& file, const file_attributes& old) {
  int fd = fileno(file.stream);
  mode_t mode;
  if (old.known) {
    struct stat now;
    if (fstat(fd, &now) != 0) return attributes_result::failed;
    if ((now.st_uid != uid_t(old.owner) || now.st_gid != gid_t(old.group)) &&
        fchown(fd, uid_t(old.owner), gid_t(old.group)) != 0)
      return attributes_result::owner_refused;
    mode = mode_t(old.mode) & ~mode_t(S_ISUID | S_ISGID);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  return fchmod(fd, mode) == 0 ? attributes_result::given : attributes_result::failed;
}

namespace {

// The last part of `path`, the name within its folder.
const char* name_in_folder(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? path : slash + 1;
}

// Whether the path `to` still lies in the open folder: a folder renamed
// meanwhile no longer holds the file the user named.
bool folder_holds(int folder, const char* to) {
  char path_folder[PATH_SIZE];
  struct stat held, named;
  return folder_of(to, path_folder) && fstat(folder, &held) == 0 &&
         stat(path_folder, &named) == 0 && same_file(held, named);
}

// Whether the name `name` of the open folder is the file of `fd`.
bool names_file_in(int folder, const char* name, int fd) {
  struct stat named, held;
  return fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &held) == 0 &&
         same_file(named, held);
}

}  // namespace

rename_result rename_staging_over(temp_file& staging, const char* to, const locked_file& read) {
  if (staging.entry < 0) return rename_result::failed;
  const cleanup_entry& entry = cleanup_list[staging.entry];
  const char* name = name_in_folder(to);
  if (!folder_holds(entry.folder, to)) return rename_result::failed;
  if (read.handle != NO_HANDLE && !names_file_in(entry.folder, name, int(read.handle)))
    return rename_result::replaced;
  if (renameat(entry.folder, entry.name, entry.folder, name) == 0) return rename_result::done;
  switch (errno) {
    case EXDEV:  // `to` is on another filesystem, or a file bind-mounted there
    case EBUSY:  // a mount point
    case EPERM:  // a sticky folder, or a file that may be written but not replaced
    case EACCES:
    case EISDIR:
    case ENOTDIR:
      return rename_result::refused;
    default:
      return rename_result::failed;
  }
}

placing_result place_staging(temp_file& staging, const char* to) {
  if (staging.entry < 0) return placing_result::failed;
  const cleanup_entry& entry = cleanup_list[staging.entry];
  const char* name = name_in_folder(to);
  if (!folder_holds(entry.folder, to)) return placing_result::failed;
  if (linkat(entry.folder, entry.name, entry.folder, name, 0) == 0) {
    unlinkat(entry.folder, entry.name, 0);
    return placing_result::done;
  }
  if (errno == EEXIST) return placing_result::taken;
  // A file system without hard links: no way to be sure, the rename wins.
  if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)
    return renameat(entry.folder, entry.name, entry.folder, name) == 0 ? placing_result::done
                                                                       : placing_result::failed;
  return placing_result::failed;
}

copy_result copy_temp_file(temp_file& from, const char* to) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (out < 0) return copy_result::open_failed;
  copy_result result = copy_between(fileno(from.stream), out);
  if (close(out) != 0 && result == copy_result::done) result = copy_result::write_failed;
  return result;
}

copy_result copy_temp_file_to_descriptor(temp_file& from, int fd) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  return copy_between(fileno(from.stream), fd);
}

bool open_for_rewrite(const char* path, rewrite_open how, locked_file& file) {
  const int creating = how == rewrite_open::create       ? O_CREAT
                       : how == rewrite_open::create_new ? O_CREAT | O_EXCL
                                                         : 0;
  const int common = O_NOCTTY | O_CLOEXEC | creating;
  // Reading serves a template that is also the output, and the kept copy
  // of the old text; a file that only allows writing is still rewritten.
  int fd = open(path, O_RDWR | common, 0666);
  if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | common, 0666);
  // On a read-only mount the file is still read (a codes file that stays).
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | common, 0666);
  file.handle = fd;
  return fd >= 0;
}

bool lock_for_rewrite(locked_file& file, int wait_ms) {
  constexpr int POLL_MS = 20;
  const int fd = int(file.handle);
  for (int waited = 0;;) {
    int how = wait_ms < 0 ? LOCK_EX : LOCK_EX | LOCK_NB;
    if (flock(fd, how) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;  // no locks on this file system: rewritten unlocked
    if (waited >= wait_ms) return false;
    usleep(POLL_MS * 1000);
    waited += POLL_MS;
  }
}

bool names_locked_file(const locked_file& file, const char* path) {
  struct stat held, named;
  return fstat(int(file.handle), &held) == 0 && stat(path, &named) == 0 && same_file(held, named);
}

bool locked_file_is_regular(const locked_file& file) {
  struct stat status;
  return fstat(int(file.handle), &status) == 0 && S_ISREG(status.st_mode);
}

std::FILE* read_locked_file(locked_file& file) {
  int flags = fcntl(int(file.handle), F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) == O_WRONLY) return nullptr;
  return reading_stream(int(file.handle));
}

copy_result rewrite_locked(locked_file& file, temp_file& from) {
  if (!flush_temp_file(from)) return copy_result::read_failed;
  int out = int(file.handle);
  if (ftruncate(out, 0) != 0 || lseek(out, 0, SEEK_SET) != 0) return copy_result::write_failed;
  return copy_between(fileno(from.stream), out);
}

copy_result copy_locked_file(locked_file& from, temp_file& to) {
  if (!flush_temp_file(to)) return copy_result::write_failed;
  return copy_between(int(from.handle), fileno(to.stream));
}

bool unlock_and_close(locked_file& file) {
  bool closed = close(int(file.handle)) == 0;  // the lock goes with its descriptor
  file.handle = NO_HANDLE;
  return closed;
}

bool regular_stream(std::FILE* stream, std::uint64_t* size) {
  struct stat status;
  if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *size = std::uint64_t(status.st_size);
  return true;
}

long long read_file_at(std::FILE* stream, std::uint64_t offset, void* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = pread(fileno(stream), buffer, size, off_t(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

long long read_stream(std::FILE* stream, void* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = read(fileno(stream), buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

void enlarge_pipe(std::FILE* stream, std::size_t bytes) {
#ifdef F_SETPIPE_SZ
  fcntl(fileno(stream), F_SETPIPE_SZ, int(bytes));  // refused beyond the system's limit: fine
#else
  (void)stream;
  (void)bytes;
#endif
}

bool standard_error_is_separate() {
  struct stat error, output;
  if (!descriptor_is_open(2) || fstat(2, &error) != 0) return false;
  if (!descriptor_is_open(1) || fstat(1, &output) != 0) return true;
  return !same_file(error, output);
}

bool standard_error_is_open() { return descriptor_is_open(2); }

bool standard_error_is_terminal() { return descriptor_is_open(2) && isatty(2) == 1; }

bool names_standard_output(const char* path) {
  struct stat named, output;
  return descriptor_is_open(1) && fstat(1, &output) == 0 && stat(path, &named) == 0 &&
         S_ISREG(named.st_mode) && same_file(named, output);
}

bool standard_error_is_output(const char* output_path) {
  struct stat error, output;
  if (!descriptor_is_open(2) || fstat(2, &error) != 0 || isatty(2)) return false;
  int named = output_path == nullptr ? 1 : descriptor_named(output_path);
  if (named >= 0) {
    if (!descriptor_is_open(named) || fstat(named, &output) != 0) return false;
  } else if (stat(output_path, &output) != 0) {
    return false;
  }
  return same_file(error, output);
}

bool write_to_descriptor(int fd, const char* bytes, std::size_t length) {
  return write_all(fd, bytes, length);
}

void write_to_stream(std::FILE* stream, const char* bytes, std::size_t length) {
  std::fwrite(bytes, 1, length, stream);
}
