#include "common/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct child_result {
  int signal;         // the signal that ended the child, 0 if none
  std::string paths;  // what the child wrote to its pipe
};

// Runs `body` in a child process that may write to the descriptor it is
// given and then ends by SIGTERM or by exiting.
template <typename Body>
child_result in_child(Body body) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    body(ends[1]);
    _exit(0);
  }
  close(ends[1]);
  child_result result = {0, ""};
  char block[PATH_SIZE];
  for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;)
    result.paths.append(block, got);
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

void say(int fd, const char* path) {
  ssize_t written = write(fd, path, std::char_traits<char>::length(path));
  written += write(fd, "\n", 1);
}

TEST(TempFile, AStoppingSignalRemovesItAndEndsTheProgramBySameSignal) {
  child_result child = in_child([](int fd) {
    temp_file file;
    if (!create_temp_file_in_temp_folder(".files-test-", false, file)) _exit(2);
    std::fputs("text", file.stream);
    std::fflush(file.stream);
    say(fd, file.path);
    std::raise(SIGTERM);
  });
  EXPECT_EQ(child.signal, SIGTERM);
  ASSERT_FALSE(child.paths.empty());
  EXPECT_FALSE(std::filesystem::exists(child.paths.substr(0, child.paths.size() - 1)));
}

TEST(TempFile, AHeldSignalWaitsUntilTheLastRelease) {
  child_result child = in_child([](int fd) {
    temp_file file;
    hold_interrupts();
    if (!create_temp_file_in_temp_folder(".files-test-", false, file)) _exit(2);
    std::raise(SIGTERM);  // waits: the file is still there and may be kept
    keep_temp_file(file);
    say(fd, file.path);
    release_interrupts();
  });
  EXPECT_EQ(child.signal, SIGTERM);
  std::string path = child.paths.substr(0, child.paths.size() - 1);
  EXPECT_TRUE(std::filesystem::exists(path)) << "a kept file is no longer removed";
  std::filesystem::remove(path);
}

TEST(TempFile, RemovedFilesLeaveTheListFree) {
  // More files one after the other than the list has entries.
  for (int i = 0; i < 10; ++i) {
    temp_file file;
    ASSERT_TRUE(create_temp_file_beside("./x", ".files-test-", true, file)) << i;
    std::string path = file.path;
    EXPECT_TRUE(std::filesystem::exists(path));
    remove_temp_file(file);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(file.stream, nullptr);
    EXPECT_EQ(file.entry, -1);
  }
}

}  // namespace
