// swap_names [--after MICROSECONDS] FOLDER PREFIX LINK_TARGET...: plays the
// other user of a folder that user may write. Until it is stopped, it
// replaces every name in FOLDER that starts with PREFIX (and is no link yet)
// by a symbolic link to the next LINK_TARGET, as fast as it can, so that a
// program that opens a file again by name, or renames over a name it did
// not check again, is caught following the link. With --after, each swap
// waits a random time of up to that many microseconds once the name is
// seen, so that swaps fall at every point of a run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  long after_us = 0;
  if (argc > 2 && std::strcmp(argv[1], "--after") == 0) {
    after_us = std::atol(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc < 4 || after_us < 0) {
    std::fprintf(stderr, "usage: swap_names [--after MICROSECONDS] FOLDER PREFIX LINK_TARGET...\n");
    return 2;
  }
  const char* prefix = argv[2];
  const std::size_t prefix_length = std::strlen(prefix);
  int folder = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (folder < 0) return 1;
  std::srand(unsigned(getpid()));
  for (int next = 0;; next = (next + 1) % (argc - 3)) {
    DIR* listing = fdopendir(dup(folder));
    if (listing == nullptr) return 1;
    rewinddir(listing);  // the copy shares its place with the folder's descriptor
    while (dirent* entry = readdir(listing)) {
      if (std::strncmp(entry->d_name, prefix, prefix_length) != 0 || entry->d_type == DT_LNK)
        continue;
      if (after_us > 0) usleep(useconds_t(std::rand() % after_us));
      // Either call may lose a race with the program that owns the name.
      if (unlinkat(folder, entry->d_name, 0) == 0 &&
          symlinkat(argv[3 + next], folder, entry->d_name) != 0)
        continue;
    }
    closedir(listing);
  }
}
