#!/usr/bin/env bash
# Packages: CPack builds the .deb and the .tar.gz, lintian checks the .deb,
# dpkg installs and removes it, the installed programs run on the examples;
# the Windows .zip of the cross-build runs from a fresh folder under wine.
set -eu
cd "$(dirname "$0")/../.."
cmake --preset release > /dev/null
cmake --build --preset release > /dev/null
bash tests/packaging/check.sh build/release
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DKIT_UNIT_TESTS=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON > /dev/null
cmake --build build/windows -j"$(nproc)" > /dev/null
bash tests/packaging/windows_zip.sh build/windows
