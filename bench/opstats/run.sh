#!/usr/bin/env bash
# Benchmark of vistal on a large execution log: bench/opstats/run.sh BUILD_DIR
#
# Builds vistal in BUILD_DIR, the log generator and the naive baseline reader
# beside it, writes a 1 GiB log with a skewed opcode mix (VISTAL_BENCH_BYTES
# sets another size), warms the page cache and times, side by side in one
# hyperfine run:
#   cat LOG            reading alone (its output goes to /dev/null)
#   naive_reader LOG   one 4-byte fread per record through the C library
#   vistal LOG         the program
# and prints the medians and the ratios: vistal's speed-up over the naive
# reader, and vistal's throughput as a multiple of cat's. Then, on a cached
# log of 64 MiB, the smallest that is counted in pieces on several threads,
# vistal's time as a multiple of `dd if=LOG of=/dev/null bs=1M`, where the
# cost of starting and waiting for the threads shows. Then, through a pipe,
# `cat LOG | vistal /dev/stdin` against `cat LOG | cat > /dev/null`, pair by
# pair. Last, the same records as four logs with --microcode (the example
# ROM's summary) against the one log: the report's work is per opcode, so
# the ratio stays near 1.
set -eu
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bytes=${VISTAL_BENCH_BYTES:-1073741824}
work=$build/bench-opstats
mkdir -p "$work"

cmake --build "$build" --target vistal >/dev/null
vistal=$build/opstats/vistal
for tool in make_log naive_reader; do
  ${CXX:-g++} -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$work/$tool" "$here/$tool.cc"
done

log=$work/exec.log
if [ ! -f "$log" ] || [ "$(stat -c %s "$log")" != "$bytes" ]; then
  "$work/make_log" "$bytes" "$log"
fi
cat "$log" > /dev/null

# The two counters must agree before their times mean anything.
records=$(( $(stat -c %s "$log") / 4 ))
"$work/naive_reader" "$log" | grep -q "^$records records" ||
  { echo "naive_reader miscounted"; exit 1; }
top=$("$vistal" "$log" | head -1)
echo "log: $log, $records records; most frequent: $top"

hyperfine -N --warmup 2 --runs "${VISTAL_BENCH_RUNS:-10}" \
  --export-csv "$work/times.csv" \
  -n cat "cat $log" -n naive "$work/naive_reader $log" -n vistal "$vistal $log"

# times.csv: command,mean,stddev,median,user,system,min,max (seconds)
awk -F, -v bytes="$bytes" '
  NR > 1 { median[$1] = $4 }
  END {
    for (name in median)
      printf "%-7s median %8.1f ms  %6.2f GB/s\n", name, median[name] * 1000,
             bytes / median[name] / 1e9
    printf "vistal vs naive reader: %.1f times faster\n", median["naive"] / median["vistal"]
    printf "vistal vs cat:          %.2f times cat throughput\n", median["cat"] / median["vistal"]
  }' "$work/times.csv"

# 64 MiB: vistal's time ÷ dd's, from the medians of one hyperfine run.
small=$work/exec-64m.log
[ -f "$small" ] && [ "$(stat -c %s "$small")" = 67108864 ] || "$work/make_log" 67108864 "$small"
cat "$small" > /dev/null
hyperfine -N --warmup 5 --runs "${VISTAL_SMALL_RUNS:-60}" --export-csv "$work/times-64m.csv" \
  -n dd "dd if=$small of=/dev/null bs=1M" -n vistal "$vistal $small" > /dev/null
awk -F, -v cores="$(nproc)" '
  NR > 1 { median[$1] = $4 }
  END {
    printf "64 MiB log: dd median %.2f ms, vistal median %.2f ms: vistal %.2f times dd'"'"'s time on %d processors\n",
           median["dd"] * 1000, median["vistal"] * 1000, median["vistal"] / median["dd"], cores
  }' "$work/times-64m.csv"

# Through a pipe, pair by pair: each pair times `cat LOG | cat` and
# `cat LOG | vistal /dev/stdin` back to back and gives one ratio of their
# throughputs; the median of PIPE_PAIRS pairs (default 15) is printed.
now() { date +%s%N; }
timed() {  # timed COMMAND: nanoseconds
  local start end
  start=$(now)
  bash -c "$1" > /dev/null
  end=$(now)
  echo $((end - start))
}
for ((i = 0; i < ${PIPE_PAIRS:-15}; i++)); do
  c=$(timed "cat $log | cat > /dev/null")
  v=$(timed "cat $log | $vistal /dev/stdin > /dev/null")
  awk -v c="$c" -v v="$v" 'BEGIN { printf "%.3f\n", c / v }'
done | sort -n | awk '{ r[NR] = $1 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "through a pipe: vistal %.2f times the throughput of cat (median of %d pairs; %.2f to %.2f)\n",
         m, NR, r[1], r[NR] }'
quarter=$work/exec.log.q
[ -f "${quarter}3" ] && [ "$(stat -c %s "${quarter}0")" = $((bytes / 4)) ] ||
  split -n 4 -a 1 -d "$log" "$quarter"
rom=$here/../../examples/microcode/mc_rom.v
hyperfine -N --warmup 2 --runs "${VISTAL_BENCH_RUNS:-10}" --export-csv "$work/times-logs.csv" \
  -n one "$vistal $log" -n four "$vistal --microcode $rom ${quarter}0 ${quarter}1 ${quarter}2 ${quarter}3" \
  > /dev/null 2>&1
awk -F, 'NR > 1 { median[$1] = $4 }
  END { printf "four logs with --microcode: %.2f times the one log'"'"'s time (medians %.1f and %.1f ms)\n",
               median["four"] / median["one"], median["four"] * 1000, median["one"] * 1000 }' \
  "$work/times-logs.csv"
echo "peak memory (max RSS) of vistal on the log: $(/usr/bin/time -f %M "$vistal" "$log" 2>&1 >/dev/null) KB"
