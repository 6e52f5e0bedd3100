#!/usr/bin/env bash
# Builds the kit and runs each tool on the bundled examples (examples/*/run.sh).
set -eu
cd "$(dirname "$0")"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
bash scripts/install-deps.sh examples
cmake --preset examples >/dev/null
cmake --build build/release
for run in examples/*/run.sh; do
  echo "== $run"
  bash "$run" "$PWD/build/release"
done
