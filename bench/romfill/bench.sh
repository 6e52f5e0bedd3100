#!/usr/bin/env bash
# Fills a template from a 16 MiB image at databits 8 (about 1.2 GB of VHDL)
# and at databits 32, each to a new file, and times trelm side by side in
# one hyperfine run with the bare cost of its output: write_bytes writing as
# many bytes from memory to a new file in the same folder (outputs removed
# before every run). Prints the ratios, then trelm's peak memory on a 1 MiB
# and a 16 MiB image.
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

hyperfine -N --warmup 1 --runs "${RUNS:-7}" --export-csv times.csv \
  -n trelm8 --prepare 'rm -f out8.vhd' "$trelm image16.bin t8.vhd out8.vhd" \
  -n write8 --prepare 'rm -f w8.out' "./write_bytes $bytes8 w8.out" \
  -n trelm32 --prepare 'rm -f out32.vhd' "$trelm image16.bin t32.vhd out32.vhd" \
  -n write32 --prepare 'rm -f w32.out' "./write_bytes $bytes32 w32.out"
awk -F, -v b8="$bytes8" -v b32="$bytes32" 'NR > 1 { median[$1] = $4 }
  END {
    printf "databits 8:  %d bytes, trelm %.2f times the bare write\n", b8, median["trelm8"] / median["write8"]
    printf "databits 32: %d bytes, trelm %.2f times the bare write\n", b32, median["trelm32"] / median["write32"]
  }' times.csv

peak_kb() { /usr/bin/time -f %M "$trelm" "$1" t8.vhd peak.vhd 2>&1 >/dev/null; }
small=$(peak_kb image1.bin)
large=$(peak_kb image16.bin)
echo "peak memory (max RSS): 1 MiB image ${small} KB, 16 MiB image ${large} KB"
