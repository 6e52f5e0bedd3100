#include "romfill/staged_output.h"

#include "common/message.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* STAGING_PREFIX = ".trelm-new-";
constexpr const char* KEPT_COPY_PREFIX = ".trelm-old-";
constexpr int QUIET_WAIT_MS = 1000;  // a lock held longer is said, once

// The reason is the errno of the open that failed.
int report_opening(const char* path) {
  return report_open_failure(path, errno, "Error opening '%s'.", shown_name(path).text);
}

int report_copy_failure(copy_result result, const char* output_path) {
  switch (result) {
    case copy_result::done:
      return 0;
    case copy_result::open_failed:
      return report_opening(output_path);
    case copy_result::read_failed:
      return report_error(ABOUT_PROGRAM, "Can't read temp file.");
    case copy_result::write_failed:
      break;
  }
  return report_error(about_file(output_path), "Can't write '%s'.", shown_name(output_path).text);
}

// Opens `path` for a rewrite and locks it, waiting as long as another
// program holds the lock (a process the user can see and stop), and saying
// so once when that takes more than a second. Stopping signals are not held
// meanwhile, so a waiting run can still be stopped.
bool open_and_lock(const char* path, bool create, const char* output_path, locked_file& lock) {
  if (!open_for_rewrite(path, create, lock)) return false;
  if (!lock_for_rewrite(lock, QUIET_WAIT_MS)) {
    say_on_standard_error("trelm: waiting for another program's lock on '%s'.",
                          shown_name(output_path).text);
    lock_for_rewrite(lock, -1);
  }
  return true;
}

bool holds_lock(const staged_output& stage) { return stage.lock.handle != NO_HANDLE; }

// Ends the lock; false when closing the output failed.
bool release_lock(staged_output& stage) {
  return !holds_lock(stage) || unlock_and_close(stage.lock);
}

// Fills the new file `kept` with a complete copy of the output's old text,
// or removes it again.
bool copy_old_text(locked_file& output, temp_file& kept) {
  if (copy_locked_file(output, kept) == copy_result::done) return true;
  remove_temp_file(kept);
  return false;
}

// A copy of the output's old text, beside the output where its folder
// allows, else in the temporary folder.
bool keep_old_text(const char* target, locked_file& output, temp_file& kept) {
  return (create_temp_file_beside(target, KEPT_COPY_PREFIX, false, kept) &&
          copy_old_text(output, kept)) ||
         (create_temp_file_in_temp_folder(KEPT_COPY_PREFIX, false, kept) &&
          copy_old_text(output, kept));
}

// Writes the staged text over the output itself, through the locked
// descriptor. Once the lock is held, stopping signals wait until the
// output holds either its old or its complete new text.
int rewrite_in_place(staged_output& stage, const char* output_path, const path_facts& facts) {
  if (!holds_lock(stage) && !open_and_lock(stage.target, true, output_path, stage.lock))
    return report_opening(output_path);
  temp_file kept = {nullptr, -1, ""};
  hold_interrupts();
  int status = 0;
  if (facts.kind == path_kind::regular && !keep_old_text(stage.target, stage.lock, kept)) {
    status = report_error(about_file(output_path), "Can't keep a copy of '%s' to rewrite it.",
                          shown_name(output_path).text);
  } else {
    copy_result result = rewrite_locked(stage.lock, stage.staging);
    if (result != copy_result::done && kept.entry >= 0 &&
        rewrite_locked(stage.lock, kept) != copy_result::done) {
      status = report_error(
          about_file(output_path),
          "Can't write '%s', and its previous text could not be put back; it is kept in '%s'.",
          shown_name(output_path).text, shown_name(kept.path).text);
      keep_temp_file(kept);  // left for the user
    } else {
      status = report_copy_failure(result, output_path);
    }
  }
  if (!release_lock(stage) && status == 0)
    status =
        report_error(about_file(output_path), "Can't write '%s'.", shown_name(output_path).text);
  remove_temp_file(kept);
  release_interrupts();
  return status;
}

// A regular output, or a new one: renamed over where that keeps what the
// file has, else rewritten in place.
int replace_file(staged_output& stage, const char* output_path) {
  path_facts facts = look_at(stage.target);
  if (facts.kind == path_kind::regular && is_read_only(stage.target)) {
    errno = EACCES;  // what an ordinary user's open of it gives
    return report_opening(output_path);
  }
  if (facts.kind == path_kind::regular && !may_write(stage.target))
    return report_opening(output_path);
  if (stage.place != staging_place::beside_output || facts.shared)
    return rewrite_in_place(stage, output_path, facts);
  switch (give_attributes(stage.staging, attributes_of(stage.target))) {
    case attributes_result::given:
      break;
    case attributes_result::owner_refused:
      return rewrite_in_place(stage, output_path, facts);
    case attributes_result::failed:
      return report_error(about_file(output_path), "Can't replace '%s'.",
                          shown_name(output_path).text);
  }
  switch (rename_over(stage.staging.path, stage.target)) {
    case rename_result::done:
      keep_temp_file(stage.staging);  // it is the output now
      return 0;
    case rename_result::refused:
      return rewrite_in_place(stage, output_path, facts);
    case rename_result::failed:
      break;
  }
  return report_error(about_file(output_path), "Can't replace '%s'.", shown_name(output_path).text);
}

int deliver(staged_output& stage, const char* output_path) {
  const path_facts& facts = stage.start_facts;
  switch (facts.kind) {
    case path_kind::descriptor:
      if (facts.descriptor < 0) {
        errno = EBADF;
        return report_opening(output_path);
      }
      return report_copy_failure(copy_temp_file_to_descriptor(stage.staging, facts.descriptor),
                                 output_path);
    case path_kind::other:
      return report_copy_failure(copy_temp_file(stage.staging, stage.target), output_path);
    case path_kind::missing:
    case path_kind::regular:
      break;
  }
  return replace_file(stage, output_path);
}

}  // namespace

void plan_output(const char* output_path, staged_output& stage) {
  stage.staging = {nullptr, -1, ""};
  stage.lock.handle = NO_HANDLE;
  // The chain of links stops at a descriptor's name, which look_at knows.
  if (!resolve_links(output_path, stage.target)) std::strcpy(stage.target, "");
  stage.start_facts = look_at(stage.target);
}

std::FILE* open_template_in_place(staged_output& stage, const char* template_path,
                                  const char* output_path) {
  for (;;) {
    if (!open_and_lock(template_path, false, output_path, stage.lock)) {
      report_opening(template_path);
      return nullptr;
    }
    if (names_locked_file(stage.lock, template_path)) break;
    unlock_and_close(stage.lock);  // a run that held it renamed its new text over it: read that
  }
  std::FILE* in = read_locked_file(stage.lock);
  if (in == nullptr) {
    release_lock(stage);
    report_opening(template_path);
  }
  return in;
}

int open_staged_output(staged_output& stage) {
  bool renamable =
      stage.start_facts.kind == path_kind::regular || stage.start_facts.kind == path_kind::missing;
  stage.place = staging_place::beside_output;
  if (renamable && stage.target[0] != '\0' &&
      create_temp_file_beside(stage.target, STAGING_PREFIX, true, stage.staging))
    return 0;
  stage.place = staging_place::temporary_folder;
  if (create_temp_file_in_temp_folder(STAGING_PREFIX, true, stage.staging)) return 0;
  return report_temporary_file_failure(errno);
}

int commit_staged_output(staged_output& stage, const char* output_path) {
  int result;
  if (!flush_temp_file(stage.staging))
    result = stage.place == staging_place::beside_output
                 ? report_error(about_file(output_path), "Can't write '%s'.",
                                shown_name(output_path).text)
                 : report_error(ABOUT_PROGRAM, "Can't write temp file.");
  else
    result = deliver(stage, output_path);
  remove_temp_file(stage.staging);
  release_lock(stage);
  return result;
}

void discard_staged_output(staged_output& stage) {
  remove_temp_file(stage.staging);
  release_lock(stage);
}
