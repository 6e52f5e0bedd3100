// hold_open.exe FILE: keeps FILE open, shared for reading and writing, as an
// editor or a simulator may, until a file named FILE.release appears; says
// "held, code page N" on standard output once it holds the file (N: the
// ANSI code page, in which the programs get their arguments).
#include <cstdio>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::printf("held, code page %u\n", GetACP());
  std::fflush(stdout);
  std::string release = std::string(argv[1]) + ".release";
  for (int tick = 0; tick < 600 && GetFileAttributesA(release.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++tick)
    Sleep(50);
  CloseHandle(file);
  return 0;
}
