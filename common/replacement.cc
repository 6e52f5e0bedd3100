#include "common/replacement.h"

#include "common/message.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int QUIET_WAIT_MS = 1000;  // a lock held longer is said, once

// The reason is the errno of the open that failed.
int report_opening(const replacement& file) {
  return report_open_failure(file.path, errno, file.role->open_failure, shown_name(file.path).text);
}

int report_about(const replacement& file, const char* format) {
  return report_error(about_file(file.path), format, shown_name(file.path).text);
}

int report_copy_failure(copy_result result, const replacement& file) {
  switch (result) {
    case copy_result::done:
      return 0;
    case copy_result::open_failed:
      return report_opening(file);
    case copy_result::read_failed:
      return report_error(ABOUT_PROGRAM, "Can't read temp file.");
    case copy_result::write_failed:
      break;
  }
  return report_about(file, "Can't write '%s'.");
}

bool holds_lock(const replacement& file) { return file.lock.handle != NO_HANDLE; }

// Ends the lock; false when closing the file failed.
bool release_lock(replacement& file) { return !holds_lock(file) || unlock_and_close(file.lock); }

// Opens `path` for a rewrite and locks it, waiting as long as another
// program holds the lock (a process the user can see and stop). Stopping
// signals are not held meanwhile, so a waiting run can still be stopped.
bool open_and_lock(replacement& file, const char* path, rewrite_open how) {
  if (!open_for_rewrite(path, how, file.lock)) return false;
  if (!lock_for_rewrite(file.lock, QUIET_WAIT_MS)) {
    say_on_standard_error("%s: waiting for another program's lock on '%s'.", PROGRAM_NAME,
                          shown_name(file.path).text);
    lock_for_rewrite(file.lock, -1);
  }
  return true;
}

// Fills the new file `kept` with a complete copy of the file's old text,
// or removes it again.
bool copy_old_text(locked_file& old, temp_file& kept) {
  if (copy_locked_file(old, kept) == copy_result::done) return true;
  remove_temp_file(kept);
  return false;
}

// A copy of the file's old text, beside it where its folder allows, else
// in the temporary folder.
bool keep_old_text(replacement& file, temp_file& kept) {
  const char* prefix = file.role->kept_prefix;
  return (create_temp_file_beside(file.target, prefix, false, kept) &&
          copy_old_text(file.lock, kept)) ||
         (create_temp_file_in_temp_folder(prefix, false, kept) && copy_old_text(file.lock, kept));
}

// Writes the staged text over the locked file, with its old text put back
// when that fails. Stopping signals wait meanwhile, until the file holds
// either its old or its complete new text.
int rewrite_locked_file(replacement& file, bool had_text) {
  temp_file kept = {nullptr, -1, ""};
  int status = 0;
  if (had_text && !keep_old_text(file, kept)) {
    status = report_about(file, "Can't keep a copy of '%s' to rewrite it.");
  } else {
    copy_result result = rewrite_locked(file.lock, file.staging);
    if (result != copy_result::done && kept.entry >= 0 &&
        rewrite_locked(file.lock, kept) != copy_result::done) {
      status = report_error(
          about_file(file.path),
          "Can't write '%s', and its previous text could not be put back; it is kept in '%s'.",
          shown_name(file.path).text, shown_name(kept.path).text);
      keep_temp_file(kept);  // left for the user
    } else {
      status = report_copy_failure(result, file);
    }
  }
  if (!release_lock(file) && status == 0) status = report_about(file, "Can't write '%s'.");
  remove_temp_file(kept);
  return status;
}

int report_made_meanwhile(const replacement& file) {
  return report_about(file, "'%s' was made by another run meanwhile; run again.");
}

// Writes the staged text over the file itself, through its locked
// descriptor: the one the run read, or one opened now (only a new file
// where the role keeps a file made meanwhile).
int rewrite_in_place(replacement& file, const path_facts& facts) {
  bool had_text = facts.kind == path_kind::regular;
  if (!holds_lock(file)) {
    const bool new_only = file.role->new_stays_new;
    const rewrite_open how = new_only ? rewrite_open::create_new : rewrite_open::create;
    if (!open_and_lock(file, file.target, how))
      return new_only && errno == EEXIST ? report_made_meanwhile(file) : report_opening(file);
    had_text = had_text && !new_only;
  }
  hold_interrupts();
  const int status = rewrite_locked_file(file, had_text);
  release_interrupts();
  return status;
}

// A file the run did not read, where the role keeps a file made meanwhile:
// placed only where nothing is.
int place_new(replacement& file, const path_facts& facts) {
  if (file.place != staging_place::beside_file) return rewrite_in_place(file, facts);
  if (give_attributes(file.staging, attributes_of(file.target)) != attributes_result::given)
    return report_about(file, "Can't replace '%s'.");
  switch (place_staging(file.staging, file.target)) {
    case placing_result::done:
      keep_temp_file(file.staging);  // it is the file now
      return 0;
    case placing_result::taken:
      return report_made_meanwhile(file);
    case placing_result::failed:
      break;
  }
  return report_about(file, "Can't replace '%s'.");
}

// Renames the staged text over the file where that keeps all it has.
int rename_into_place(replacement& file, const path_facts& facts) {
  if (file.place != staging_place::beside_file || facts.shared || facts.extras)
    return rewrite_in_place(file, facts);
  switch (give_attributes(file.staging, attributes_of(file.target))) {
    case attributes_result::given:
      break;
    case attributes_result::owner_refused:
      return rewrite_in_place(file, facts);
    case attributes_result::failed:
      return report_about(file, "Can't replace '%s'.");
  }
  switch (rename_staging_over(file.staging, file.target, file.lock)) {
    case rename_result::done:
      keep_temp_file(file.staging);  // it is the file now
      return 0;
    case rename_result::refused:
      return rewrite_in_place(file, facts);
    case rename_result::replaced:
      return report_about(file, "'%s' was replaced while it was read; run it again.");
    case rename_result::failed:
      break;
  }
  return report_about(file, "Can't replace '%s'.");
}

// A regular file, or a new one.
int replace_file(replacement& file) {
  path_facts facts = look_at(file.target);
  if (file.role->new_stays_new && !holds_lock(file)) return place_new(file, facts);
  if (facts.kind == path_kind::regular && is_read_only(file.target)) {
    errno = EACCES;  // what an ordinary user's open of it gives
    return report_opening(file);
  }
  if (facts.kind == path_kind::regular && !may_write(file.target)) return report_opening(file);
  return rename_into_place(file, facts);
}

int deliver(replacement& file) {
  const path_facts& facts = file.start_facts;
  switch (facts.kind) {
    case path_kind::descriptor:
      if (facts.descriptor < 0) {
        errno = EBADF;
        return report_opening(file);
      }
      return report_copy_failure(copy_temp_file_to_descriptor(file.staging, facts.descriptor),
                                 file);
    case path_kind::other:
      return report_copy_failure(copy_temp_file(file.staging, file.target), file);
    case path_kind::missing:
    case path_kind::regular:
      break;
  }
  return replace_file(file);
}

}  // namespace

void plan_replacement(const char* path, const replacement_role& role, replacement& file) {
  file.role = &role;
  file.path = path;
  file.staging = {nullptr, -1, ""};
  file.lock.handle = NO_HANDLE;
  // The chain of links stops at a descriptor's name, which look_at knows.
  if (!resolve_links(path, file.target)) std::strcpy(file.target, "");
  file.start_facts = look_at(file.target);
}

bool open_and_lock_existing(replacement& file, const char* read_path) {
  for (;;) {
    if (!open_and_lock(file, read_path, rewrite_open::existing)) return false;
    if (names_locked_file(file.lock, read_path)) return true;
    unlock_and_close(file.lock);  // a run that held it renamed its new text over it: read that
  }
}

std::FILE* read_locked(replacement& file) { return read_locked_file(file.lock); }

int open_staging(replacement& file) {
  const path_kind kind = file.start_facts.kind;
  const bool renamable = kind == path_kind::regular || kind == path_kind::missing;
  file.place = staging_place::beside_file;
  if (renamable && file.target[0] != '\0' &&
      create_temp_file_beside(file.target, file.role->staging_prefix, true, file.staging))
    return 0;
  file.place = staging_place::temporary_folder;
  if (create_temp_file_in_temp_folder(file.role->staging_prefix, true, file.staging)) return 0;
  return report_temporary_file_failure(errno);
}

int commit_replacement(replacement& file) {
  int result;
  if (!flush_temp_file(file.staging))
    result = file.place == staging_place::beside_file
                 ? report_about(file, "Can't write '%s'.")
                 : report_error(ABOUT_PROGRAM, "Can't write temp file.");
  else
    result = deliver(file);
  remove_temp_file(file.staging);
  release_lock(file);
  return result;
}

void discard_replacement(replacement& file) {
  remove_temp_file(file.staging);
  release_lock(file);
}

int check_apart_from_run(const char* path, const char* subject, const run_file* others,
                         std::size_t count) {
  if (names_standard_output(path))
    return report_error(about_file(path), "%s '%s' is standard output.", subject,
                        shown_name(path).text);
  for (std::size_t i = 0; i < count; ++i)
    if (others[i].path != nullptr && same_regular_file(path, others[i].path))
      return report_error(about_file(path), "%s '%s' is %s '%s'.", subject, shown_name(path).text,
                          others[i].words, shown_name(others[i].path).text);
  return 0;
}
