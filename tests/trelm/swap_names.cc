// swap_names FOLDER LINK_TARGET...: plays the other user of a folder that
// user may write. Until it is stopped, it replaces every name in FOLDER that
// starts with ".trelm-" by a symbolic link to the next LINK_TARGET, as fast
// as it can, so that a program that opens its own temporary file again by
// name is caught following the link.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: swap_names FOLDER LINK_TARGET...\n");
    return 2;
  }
  int folder = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (folder < 0) return 1;
  for (int next = 0;; next = (next + 1) % (argc - 2)) {
    DIR* listing = fdopendir(dup(folder));
    if (listing == nullptr) return 1;
    rewinddir(listing);  // the copy shares its place with the folder's descriptor
    while (dirent* entry = readdir(listing)) {
      if (std::strncmp(entry->d_name, ".trelm-", 7) != 0 || entry->d_type == DT_LNK) continue;
      // Either call may lose a race with the program that owns the name.
      if (unlinkat(folder, entry->d_name, 0) == 0 &&
          symlinkat(argv[2 + next], folder, entry->d_name) != 0)
        continue;
    }
    closedir(listing);
  }
}
