#include "romfill/staged_output.h"

#include "common/message.h"
#include "common/output.h"

#include <cstring>

namespace {

constexpr const char* STAGING_PREFIX = ".trelm-new-";
constexpr const char* KEPT_COPY_PREFIX = ".trelm-old-";

int report_copy_failure(copy_result result, const char* output_path) {
  switch (result) {
    case copy_result::done:
      return 0;
    case copy_result::open_failed:
      return report_line("Error opening '%s'.", output_path);
    case copy_result::read_failed:
      return report_error("Can't read temp file.");
    case copy_result::write_failed:
      break;
  }
  return report_error("Can't write '%s'.", output_path);
}

// Fills the new file `kept` with a complete copy of the output's old text,
// or removes it again.
bool copy_old_text(const char* target, temp_file& kept) {
  std::fclose(kept.stream);
  kept.stream = nullptr;
  if (copy_file(target, kept.path) == copy_result::done) return true;
  remove_temp_file(kept);
  return false;
}

// A copy of the output's old text, beside the output where its folder
// allows, else in the temporary folder.
bool keep_old_text(const char* target, temp_file& kept) {
  return (create_temp_file_beside(target, KEPT_COPY_PREFIX, false, kept) &&
          copy_old_text(target, kept)) ||
         (create_temp_file_in_temp_folder(KEPT_COPY_PREFIX, false, kept) &&
          copy_old_text(target, kept));
}

// Writes the staged text over the output itself, through a descriptor
// locked against a second trelm doing the same, which waits meanwhile. The
// lock is taken before stopping signals are held, so that a waiting run can
// still be stopped; from then on they wait until the output holds either
// its old or its complete new text.
int rewrite_in_place(staged_output& stage, const char* output_path, const path_facts& facts) {
  locked_file output;
  if (lock_for_rewrite(stage.target, output) != copy_result::done)
    return report_line("Error opening '%s'.", output_path);
  temp_file kept = {nullptr, -1, ""};
  hold_interrupts();
  int status = 0;
  if (facts.kind == path_kind::regular && !keep_old_text(stage.target, kept)) {
    status = report_error("Can't keep a copy of '%s' to rewrite it.", output_path);
  } else {
    copy_result result = rewrite_locked(output, stage.staging.path);
    if (result != copy_result::done && kept.entry >= 0 &&
        rewrite_locked(output, kept.path) != copy_result::done) {
      status = report_error(
          "Can't write '%s', and its previous text could not be put back; it is kept in '%s'.",
          output_path, kept.path);
      keep_temp_file(kept);  // left for the user
    } else {
      status = report_copy_failure(result, output_path);
    }
  }
  if (!unlock_and_close(output) && status == 0)
    status = report_error("Can't write '%s'.", output_path);
  remove_temp_file(kept);
  release_interrupts();
  return status;
}

// A regular output, or a new one: renamed over where that keeps what the
// file has, else rewritten in place.
int replace_file(staged_output& stage, const char* output_path) {
  path_facts facts = look_at(stage.target);
  if (facts.kind == path_kind::regular && !may_write(stage.target))
    return report_line("Error opening '%s'.", output_path);
  if (stage.place != staging_place::beside_output || facts.shared)
    return rewrite_in_place(stage, output_path, facts);
  switch (give_attributes(stage.staging.path, attributes_of(stage.target))) {
    case attributes_result::given:
      break;
    case attributes_result::owner_refused:
      return rewrite_in_place(stage, output_path, facts);
    case attributes_result::failed:
      return report_error("Can't replace '%s'.", output_path);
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
  return report_error("Can't replace '%s'.", output_path);
}

int deliver(staged_output& stage, const char* output_path) {
  const path_facts& facts = stage.start_facts;
  switch (facts.kind) {
    case path_kind::descriptor:
      if (facts.descriptor < 0) return report_line("Error opening '%s'.", output_path);
      return report_copy_failure(copy_file_to_descriptor(stage.staging.path, facts.descriptor),
                                 output_path);
    case path_kind::other:
      return report_copy_failure(copy_file(stage.staging.path, stage.target), output_path);
    case path_kind::missing:
    case path_kind::regular:
      break;
  }
  return replace_file(stage, output_path);
}

}  // namespace

void plan_output(const char* output_path, staged_output& stage) {
  stage.staging = {nullptr, -1, ""};
  // The chain of links stops at a descriptor's name, which look_at knows.
  if (!resolve_links(output_path, stage.target)) std::strcpy(stage.target, "");
  stage.start_facts = look_at(stage.target);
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
  return report_line("Error opening temp file.");
}

int commit_staged_output(staged_output& stage, const char* output_path) {
  bool written = close_stream(stage.staging.stream);
  stage.staging.stream = nullptr;
  int result;
  if (!written)
    result = stage.place == staging_place::beside_output
                 ? report_error("Can't write '%s'.", output_path)
                 : report_error("Can't write temp file.");
  else
    result = deliver(stage, output_path);
  remove_temp_file(stage.staging);
  return result;
}

void discard_staged_output(staged_output& stage) { remove_temp_file(stage.staging); }
