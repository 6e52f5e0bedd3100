#!/usr/bin/env bash
# Builds the kit and runs every test: unit tests, end-to-end cases and the
# checks of the generated Verilog and VHDL with real HDL tools.
set -eu
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --workflow --preset release
