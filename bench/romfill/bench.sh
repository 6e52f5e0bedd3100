#!/usr/bin/env bash
# Fills a template from a 16 MiB image at databits 8 (about 1.2 GB of VHDL)
# and at databits 32, each to a new file, and times trelm side by side with
# the bare cost of its output: write_bytes writing as many bytes from memory
# to a new file in the same folder. Prints the ratios, then trelm's peak
# memory on a 1 MiB and a 16 MiB image. RUNS sets the rounds (default 15).
#
# Usage: bench.sh BUILD_DIR [WORK_FOLDER]
# WORK_FOLDER (default: $TMPDIR or /tmp) needs about 3 GB of free space; the
# figures depend on its file system, so both sides use the same one.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
trelm=$(cd "$1" && pwd)/romfill/trelm
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trelm-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
${CXX:-g++} -std=c++20 -O2 -o write_bytes "$here/write_bytes.cc"

head -c $((16 << 20)) /dev/urandom > image16.bin
head -c $((1 << 20)) image16.bin > image1.bin
printf -- '--addrbits 24\n--databits 8\n--start_of_rom\n--end_of_rom\n' > t8.vhd
printf -- '--addrbits 22\n--databits 32\n--start_of_rom\n--end_of_rom\n' > t32.vhd
"$trelm" image16.bin t8.vhd out8.vhd
"$trelm" image16.bin t32.vhd out32.vhd
bytes8=$(stat -c %s out8.vhd)
bytes32=$(stat -c %s out32.vhd)

# Rounds of trelm, write, write, trelm, so that drift of the machine's speed
# and the order within a pair weigh on both sides alike; each round gives one
# ratio, and the median of the rounds is printed with their spread. Before
# every run all outputs are removed (untimed): their pages were never
# written back, so each run starts with no dirty pages.
now() { date +%s%N; }
timed() {  # timed COMMAND...: nanoseconds
  rm -f out8.vhd out32.vhd w.out
  local start end
  start=$(now)
  "$@"
  end=$(now)
  echo $((end - start))
}
rounds() {  # rounds BYTES TEMPLATE OUTPUT: one ratio per line
  local i t1 w1 w2 t2
  for ((i = 0; i < ${RUNS:-15}; i++)); do
    t1=$(timed "$trelm" image16.bin "$2" "$3")
    w1=$(timed ./write_bytes "$1" w.out)
    w2=$(timed ./write_bytes "$1" w.out)
    t2=$(timed "$trelm" image16.bin "$2" "$3")
    awk -v t=$((t1 + t2)) -v w=$((w1 + w2)) 'BEGIN { printf "%.3f\n", t / w }'
  done
}
median() {
  sort -n | awk '{ r[NR] = $1 } END {
    m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "%.2f times the bare write (median of %d rounds; %.2f to %.2f)", m, NR, r[1], r[NR] }'
}
echo "databits 8:  $bytes8 bytes, trelm $(rounds "$bytes8" t8.vhd out8.vhd | median)"
echo "databits 32: $bytes32 bytes, trelm $(rounds "$bytes32" t32.vhd out32.vhd | median)"
rm -f out8.vhd out32.vhd w.out

peak_kb() { /usr/bin/time -f %M "$trelm" "$1" t8.vhd peak.vhd 2>&1 >/dev/null; }
small=$(peak_kb image1.bin)
large=$(peak_kb image16.bin)
echo "peak memory (max RSS): 1 MiB image ${small} KB, 16 MiB image ${large} KB"
