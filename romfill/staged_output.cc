#include "romfill/staged_output.h"

#include "common/message.h"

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

void forget_staging_file(staged_output& stage) {
  remove_file(stage.staging_path);
  remove_on_interrupt(STAGING_SLOT, nullptr);
}

// A complete copy of the output's old text in a file of its own, beside the
// output where its folder allows, else in the temporary folder.
bool keep_old_text(const char* target, char* kept) {
  const char* places[] = {target, nullptr};
  for (const char* beside : places) {
    std::FILE* file = create_private_file(beside, KEPT_COPY_PREFIX, false, kept);
    if (file == nullptr) continue;
    std::fclose(file);
    if (copy_file(target, kept, -1) == copy_result::done) return true;
    remove_file(kept);
  }
  return false;
}

// Writes the staged text over the output itself. Interrupts wait until the
// output holds either its old or its complete new text.
int rewrite_in_place(staged_output& stage, const char* output_path, const path_facts& facts) {
  char kept[PATH_SIZE] = "";
  hold_interrupts();
  if (facts.kind == path_kind::regular && !keep_old_text(stage.target, kept)) {
    release_interrupts();
    return report_error("Can't keep a copy of '%s' to rewrite it.", output_path);
  }
  copy_result result = copy_file(stage.staging_path, stage.target, -1);
  bool emptied = result != copy_result::done && result != copy_result::open_failed;
  int status = 0;
  if (emptied && kept[0] != '\0' && copy_file(kept, stage.target, -1) != copy_result::done) {
    report_error(
        "Can't write '%s', and its previous text could not be put back; it is kept in '%s'.",
        output_path, kept);
    kept[0] = '\0';  // left for the user
    status = 1;
  } else {
    status = report_copy_failure(result, output_path);
  }
  if (kept[0] != '\0') remove_file(kept);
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
  switch (give_attributes(stage.staging_path, facts)) {
    case attributes_result::given:
      break;
    case attributes_result::owner_refused:
      return rewrite_in_place(stage, output_path, facts);
    case attributes_result::failed:
      return report_error("Can't replace '%s'.", output_path);
  }
  switch (rename_over(stage.staging_path, stage.target)) {
    case rename_result::done:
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
      return report_copy_failure(copy_file(stage.staging_path, nullptr, facts.descriptor),
                                 output_path);
    case path_kind::other:
      return report_copy_failure(copy_file(stage.staging_path, stage.target, -1), output_path);
    case path_kind::missing:
    case path_kind::regular:
      break;
  }
  return replace_file(stage, output_path);
}

}  // namespace

void plan_output(const char* output_path, staged_output& stage) {
  stage.file = nullptr;
  stage.staging_path[0] = '\0';
  // The chain of links stops at a descriptor's name, which look_at knows.
  if (!resolve_links(output_path, stage.target)) std::strcpy(stage.target, "");
  stage.start_facts = look_at(stage.target);
}

int open_staged_output(staged_output& stage) {
  bool renamable =
      stage.start_facts.kind == path_kind::regular || stage.start_facts.kind == path_kind::missing;
  stage.place = staging_place::beside_output;
  hold_interrupts();  // until the new file is known to the handler
  if (renamable && stage.target[0] != '\0')
    stage.file = create_private_file(stage.target, STAGING_PREFIX, true, stage.staging_path);
  if (stage.file == nullptr) {
    stage.place = staging_place::temporary_folder;
    stage.file = create_private_file(nullptr, STAGING_PREFIX, true, stage.staging_path);
  }
  if (stage.file != nullptr) remove_on_interrupt(STAGING_SLOT, stage.staging_path);
  release_interrupts();
  if (stage.file == nullptr) return report_line("Error opening temp file.");
  return 0;
}

int commit_staged_output(staged_output& stage, const char* output_path) {
  bool written = std::fflush(stage.file) == 0 && !std::ferror(stage.file);
  written = std::fclose(stage.file) == 0 && written;
  stage.file = nullptr;
  int result;
  if (!written)
    result = stage.place == staging_place::beside_output
                 ? report_error("Can't write '%s'.", output_path)
                 : report_error("Can't write temp file.");
  else
    result = deliver(stage, output_path);
  forget_staging_file(stage);
  return result;
}

void discard_staged_output(staged_output& stage) {
  if (stage.file != nullptr) std::fclose(stage.file);
  stage.file = nullptr;
  forget_staging_file(stage);
}
