#!/usr/bin/env bash
# Times kelbro_verilog on the largest table the format allows (2048 rows,
# 32 fields of 63 distinct values each) against a baseline in the same run,
# pair by pair: cat writing the same Verilog text to /dev/null, i.e. only the
# cost of the output's size.
#   bench/microcode/run.sh [BUILD_DIR] [BURSTS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-8}
program="$build/microcode/kelbro_verilog"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/tests/hdl/kelbro_verilog/make_table.sh" 2048 32 63 > "$work/table.csv"
"$program" "$work/table.csv" > "$work/mc_rom.v" 2> /dev/null  # its table repeats steps on purpose

# Each run takes a few milliseconds, as long as starting `date` to read the
# clock, so the clock is read around a burst of BURST runs of one command,
# never around a single run. Bursts of the two commands alternate.
BURST=25
now() { date +%s%N; }
burst() {  # burst COMMAND...: nanoseconds for BURST runs
  local start end i
  start=$(now)
  for ((i = 0; i < BURST; i++)); do "$@" > /dev/null 2>&1; done
  end=$(now)
  echo $((end - start))
}
generator=0
baseline=0
for ((i = 0; i < runs; i++)); do
  generator=$((generator + $(burst "$program" "$work/table.csv")))
  baseline=$((baseline + $(burst cat "$work/mc_rom.v")))
done
runs=$((runs * BURST))
echo "table: $(wc -l < "$work/table.csv") rows, 32 fields, $(wc -c < "$work/table.csv") bytes;" \
     "63 values each; output: $(wc -l < "$work/mc_rom.v") lines, $(wc -c < "$work/mc_rom.v") bytes; $runs runs each"
awk -v g="$generator" -v b="$baseline" -v n="$runs" 'BEGIN {
  printf "kelbro_verilog          %8.2f ms per run\n", g / n / 1e6
  printf "cat of its output       %8.2f ms per run\n", b / n / 1e6
  printf "ratio                   %8.2f\n", g / b
}'
