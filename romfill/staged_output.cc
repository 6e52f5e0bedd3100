#include "romfill/staged_output.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int BESIDE_NAME_TRIES = 100;
constexpr int SYMLINK_HOPS_MAX = 40;
constexpr std::size_t COPY_BLOCK_SIZE = 1 << 16;

char copy_block[COPY_BLOCK_SIZE];

bool copy_path(char* to, const char* from) {
  if (std::strlen(from) >= PATH_SIZE) return false;
  std::strcpy(to, from);
  return true;
}

// The file that is really replaced: a symbolic link stays, the end of its
// chain of links (which may not exist yet) gets the new text.
bool find_target(const char* output_path, char* target) {
  fs::path resolved = output_path;
  std::error_code error;
  for (int hop = 0; fs::is_symlink(fs::symlink_status(resolved, error)); ++hop) {
    if (hop == SYMLINK_HOPS_MAX) return false;
    fs::path next = fs::read_symlink(resolved, error);
    if (error) return false;
    resolved = next.is_absolute() ? next : resolved.parent_path() / next;
  }
  return copy_path(target, resolved.string().c_str());
}

// Only a regular file, or no file at all, is replaced by renaming; devices,
// pipes and the like are written to directly.
bool may_rename_over(const char* target) {
  std::error_code error;
  fs::file_status status = fs::status(target, error);
  return status.type() == fs::file_type::regular || status.type() == fs::file_type::not_found;
}

bool name_taken(const char* path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Creates "<target>.trelm-new", or with a number added when that name is
// taken, exclusively so that no other file is ever overwritten. A taken name
// is skipped before opening too: the Windows C library ignores "x".
std::FILE* create_beside(const char* target, char* beside_path) {
  for (int attempt = 0; attempt < BESIDE_NAME_TRIES; ++attempt) {
    int length = attempt == 0
                     ? std::snprintf(beside_path, PATH_SIZE, "%s.trelm-new", target)
                     : std::snprintf(beside_path, PATH_SIZE, "%s.trelm-new%d", target, attempt);
    if (length < 0 || length >= PATH_SIZE) return nullptr;
    if (name_taken(beside_path)) continue;
    if (std::FILE* file = std::fopen(beside_path, "wx")) return file;
    if (!name_taken(beside_path)) return nullptr;
  }
  return nullptr;
}

int report_write_error(const char* path) {
  std::printf("Error:  Can't write '%s'.\n", path);
  return 1;
}

int fail_beside(staged_output& stage) {
  std::remove(stage.beside_path);
  return 1;
}

// An existing output that cannot be opened for writing is refused as it
// would be without the staging file, although its folder allows renaming.
bool existing_target_writable(const char* target) {
  std::error_code error;
  if (!fs::exists(target, error)) return true;
  std::FILE* probe = std::fopen(target, "ab");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

// Gives the new text the permission bits of the file it replaces.
bool keep_permissions(const char* target, const char* beside_path) {
  std::error_code error;
  fs::file_status old_status = fs::status(target, error);
  if (old_status.type() == fs::file_type::not_found) return true;  // a new output
  if (error) return false;
  fs::permissions(beside_path, old_status.permissions(), error);
  return !error;
}

int commit_beside(staged_output& stage, const char* output_path) {
  bool written = std::fflush(stage.file) == 0 && !std::ferror(stage.file);
  written = std::fclose(stage.file) == 0 && written;
  stage.file = nullptr;
  if (!written) {
    report_write_error(output_path);
    return fail_beside(stage);
  }
  if (!existing_target_writable(stage.target)) {
    std::printf("Error opening '%s'.\n", output_path);
    return fail_beside(stage);
  }
  bool replaced = keep_permissions(stage.target, stage.beside_path);
  if (replaced) {
    std::error_code error;
    fs::rename(stage.beside_path, stage.target, error);
    replaced = !error;
  }
  if (!replaced) {
    std::printf("Error:  Can't replace '%s'.\n", output_path);
    return fail_beside(stage);
  }
  return 0;
}

// Copies all of `from`, from its start, to the end of `to`; false when a
// read or a write failed.
bool copy_stream(std::FILE* from, std::FILE* to) {
  std::rewind(from);
  bool written = true;
  std::size_t got;
  while (written && (got = std::fread(copy_block, 1, COPY_BLOCK_SIZE, from)) != 0)
    written = std::fwrite(copy_block, 1, got, to) == got;
  return written && std::ferror(from) == 0;
}

// The text of an existing regular output, kept in an anonymous temporary
// file so that a direct rewrite that fails part-way can put it back; null
// when there is none to keep or it cannot be kept. Devices and pipes are
// never read.
std::FILE* keep_old_text(const char* output_path) {
  std::error_code error;
  if (!fs::is_regular_file(output_path, error)) return nullptr;
  std::FILE* old = std::fopen(output_path, "rb");
  if (old == nullptr) return nullptr;
  std::FILE* kept = std::tmpfile();
  bool saved = kept != nullptr && copy_stream(old, kept) && std::fflush(kept) == 0;
  std::fclose(old);
  if (!saved && kept != nullptr) {
    std::fclose(kept);
    kept = nullptr;
  }
  return kept;
}

// Writes the kept text back over the output; false when that failed too.
bool put_back_old_text(std::FILE* kept, const char* output_path) {
  std::FILE* out = std::fopen(output_path, "w");
  if (out == nullptr) return false;
  bool written = copy_stream(kept, out);
  return std::fclose(out) == 0 && written;
}

int report_failed_rewrite(std::FILE* kept, const char* output_path) {
  if (kept == nullptr || put_back_old_text(kept, output_path))
    return report_write_error(output_path);
  std::printf("Error:  Can't write '%s', and its previous text could not be put back.\n",
              output_path);
  return 1;
}

// Copies the anonymous temporary file into the output, every step checked.
// When a write fails part-way (a full disk), the previous text of the
// output, which left the room it needs when the output was emptied, is put
// back.
int copy_into_output(std::FILE* temp, const char* output_path) {
  if (std::fflush(temp) != 0 || std::ferror(temp)) {
    std::printf("Error:  Can't write temp file.\n");
    return 1;
  }
  std::FILE* kept = keep_old_text(output_path);
  std::FILE* out = std::fopen(output_path, "w");
  if (out == nullptr) {
    if (kept != nullptr) std::fclose(kept);
    std::printf("Error opening '%s'.\n", output_path);
    return 1;
  }
  bool copied = copy_stream(temp, out);
  bool read_failed = std::ferror(temp) != 0;
  bool written = std::fclose(out) == 0 && copied;
  int result = 0;
  if (read_failed) {
    if (kept != nullptr) put_back_old_text(kept, output_path);
    std::printf("Error:  Can't read temp file.\n");
    result = 1;
  } else if (!written) {
    result = report_failed_rewrite(kept, output_path);
  }
  if (kept != nullptr) std::fclose(kept);
  return result;
}

}  // namespace

int open_staged_output(const char* output_path, staged_output& stage) {
  stage.file = nullptr;
  stage.beside = false;
  stage.beside_path[0] = '\0';
  if (find_target(output_path, stage.target) && may_rename_over(stage.target)) {
    stage.file = create_beside(stage.target, stage.beside_path);
    stage.beside = stage.file != nullptr;
  }
  if (stage.file == nullptr) stage.file = std::tmpfile();
  if (stage.file == nullptr) {
    std::printf("Error opening temp file.\n");
    return 1;
  }
  return 0;
}

int commit_staged_output(staged_output& stage, const char* output_path) {
  if (stage.beside) return commit_beside(stage, output_path);
  int result = copy_into_output(stage.file, output_path);
  std::fclose(stage.file);
  stage.file = nullptr;
  return result;
}

void discard_staged_output(staged_output& stage) {
  if (stage.file != nullptr) std::fclose(stage.file);
  stage.file = nullptr;
  if (stage.beside) std::remove(stage.beside_path);
}
