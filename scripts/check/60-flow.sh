#!/usr/bin/env bash
# The example flow: assemble a 6502 program, fill and simulate the VHDL ROM,
# generate and simulate the microcode ROM, count the program's opcodes.
set -eu
cd "$(dirname "$0")/../.."
cmake --preset release > /dev/null
cmake --build --preset release > /dev/null
start=$SECONDS
bash examples/flow/run.sh build/release
echo "flow: 1 passed, 0 failed ($((SECONDS - start)) s)"
