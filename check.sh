#!/usr/bin/env bash
# Builds the kit and runs every test: the stages in scripts/check/, in order
# (unit tests, end-to-end cases, checks of the generated Verilog and VHDL with
# real HDL tools, and the further stages found there).
set -eu
cd "$(dirname "$0")"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
bash scripts/install-deps.sh
for stage in scripts/check/*.sh; do
  echo "== $stage"
  bash "$stage"
done
