// The parts of common/files.h that are the same on every system.
#include "common/files.h"

bool create_temp_file_beside(const char* beside, const char* prefix, bool text, temp_file& file) {
  char folder[PATH_SIZE];
  return folder_of(beside, folder) && create_temp_file_in(folder, prefix, text, file);
}

bool create_temp_file_in_temp_folder(const char* prefix, bool text, temp_file& file) {
  char folder[PATH_SIZE];
  return temporary_folder(folder) && create_temp_file_in(folder, prefix, text, file);
}

bool flush_temp_file(temp_file& file) {
  return std::fflush(file.stream) == 0 && !std::ferror(file.stream);
}
