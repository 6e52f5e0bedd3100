#!/usr/bin/env bash
# Packages: CPack builds the .deb and the .tar.gz; the installed programs run
# on the examples.
set -eu
cd "$(dirname "$0")/../.."
cmake --preset release > /dev/null
cmake --build --preset release > /dev/null
bash tests/packaging/check.sh build/release
