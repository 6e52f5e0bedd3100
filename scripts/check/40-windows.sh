#!/usr/bin/env bash
# Windows: cross-build the kit with mingw-w64 and run the end-to-end cases
# with the .exe files under wine.
set -eu
cd "$(dirname "$0")/../.."
bash tests/windows/run.sh build/windows
