#!/usr/bin/env bash
# Packages: CPack builds the .deb and the .tar.gz, lintian checks the .deb,
# dpkg installs and removes it, the installed programs run on the examples;
# the Windows .zip of the cross-build runs from a fresh folder under wine.
set -eu
cd "$(dirname "$0")/../.."
cmake --preset release > /dev/null
cmake --build --preset release > /dev/null
bash tests/packaging/check.sh build/release
cmake --preset windows > /dev/null
cmake --build --preset windows > /dev/null
bash tests/packaging/windows_zip.sh build/windows
