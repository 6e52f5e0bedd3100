#!/usr/bin/env bash
# Fills a template from a 16 MiB image at databits 8 (about 1.2 GB of VHDL)
# and at databits 32, and from a 64 KiB image (a real ROM), each to a new
# file, and times trelm side by side with the bare cost of its output:
# write_bytes writing as many bytes from memory to a new file in the same
# folder. Prints the ratios, then trelm's peak memory on a 1 MiB and a
# 16 MiB image. RUNS sets the rounds (default 15).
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

# A real ROM: a 64 KiB image at databits 8 fills in milliseconds, as long as
# starting `date` takes, so each side is timed over a burst of BURST runs.
head -c 65536 image16.bin > image64k.bin
"$trelm" image64k.bin t8.vhd out64k.vhd
bytes64k=$(stat -c %s out64k.vhd)
BURST=20
burst() {  # burst COMMAND...: nanoseconds for BURST runs
  local start end i
  start=$(now)
  for ((i = 0; i < BURST; i++)); do "$@" > /dev/null; done
  end=$(now)
  echo $((end - start))
}
small_rounds() {
  local i t w
  for ((i = 0; i < ${RUNS:-15}; i++)); do
    t=$(burst "$trelm" image64k.bin t8.vhd out64k.vhd)
    w=$(burst ./write_bytes "$bytes64k" w.out)
    awk -v t="$t" -v w="$w" -v n=$BURST 'BEGIN { printf "%.3f %.2f\n", t / w, t / n / 1e6 }'
  done
}
small_rounds > small.ratios
ms=$(sort -n -k2 small.ratios | awk '{ m[NR] = $2 } END { printf "%.1f", m[int((NR + 1) / 2)] }')
echo "64 KiB image, databits 8: $bytes64k bytes, trelm $(cut -d' ' -f1 small.ratios | median), about $ms ms a run"
rm -f out64k.vhd w.out

peak_kb() { /usr/bin/time -f %M "$trelm" "$1" t8.vhd peak.vhd 2>&1 >/dev/null; }
small=$(peak_kb image1.bin)
large=$(peak_kb image16.bin)
echo "peak memory (max RSS): 1 MiB image ${small} KB, 16 MiB image ${large} KB"
