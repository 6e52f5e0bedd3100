#!/usr/bin/env bash
# Times kelbro_verilog on the largest table the format allows (2048 rows,
# 32 fields of 63 distinct values each) against a baseline in the same run,
# pair by pair: cat writing the same Verilog text to /dev/null, i.e. only the
# cost of the output's size.
#   bench/microcode/run.sh [BUILD_DIR] [RUNS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-20}
program="$build/microcode/kelbro_verilog"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/tests/hdl/microcode/make_table.sh" 2048 32 63 > "$work/table.csv"
"$program" "$work/table.csv" > "$work/mc_rom.v"

now() { date +%s%N; }
generator=0
baseline=0
for ((i = 0; i < runs; i++)); do
  t0=$(now); "$program" "$work/table.csv" > /dev/null; t1=$(now)
  cat "$work/mc_rom.v" > /dev/null; t2=$(now)
  generator=$((generator + t1 - t0))
  baseline=$((baseline + t2 - t1))
done
echo "table: $(wc -l < "$work/table.csv") rows, 32 fields, $(wc -c < "$work/table.csv") bytes;" \
     "63 values each; output: $(wc -l < "$work/mc_rom.v") lines, $(wc -c < "$work/mc_rom.v") bytes; $runs runs each"
awk -v g="$generator" -v b="$baseline" -v n="$runs" 'BEGIN {
  printf "kelbro_verilog          %8.2f ms per run\n", g / n / 1e6
  printf "cat of its output       %8.2f ms per run\n", b / n / 1e6
  printf "ratio                   %8.2f\n", g / b
}'
