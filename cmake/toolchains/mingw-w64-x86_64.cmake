# Cross-build of the kit for 64-bit Windows with Debian's mingw-w64 compiler
# (package g++-mingw-w64-x86-64). Use with -DKIT_UNIT_TESTS=OFF; the
# portable unit tests come with -DKIT_WINDOWS_UNIT_TESTS=ON. The programs are
# linked statically, so each .exe runs on its own, under wine as on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIT_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model of the compiler, when installed, is the one whose
# standard library is complete; fall back to the plain name otherwise.
find_program(CMAKE_CXX_COMPILER NAMES ${KIT_MINGW_PREFIX}-g++-posix ${KIT_MINGW_PREFIX}-g++ REQUIRED)
# (GoogleTest's sources are C++, but its project asks for a C compiler too.)
find_program(CMAKE_C_COMPILER NAMES ${KIT_MINGW_PREFIX}-gcc-posix ${KIT_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KIT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KIT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Tests run the .exe files through wine.
find_program(KIT_WINE NAMES wine wine64)
if(KIT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KIT_WINE})
endif()
