#!/usr/bin/env bash
# Fills rom.vhd in place from a 511-byte image (256 words of 16 bits, the
# last one partial) and simulates it with GHDL: reading every address must
# return the image's word. Usage: run.sh TRELM
set -u
trelm=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v ghdl > /dev/null || { echo "FAIL: ghdl is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$here/rom.vhd" "$here/rom_tb.vhd" .
for ((i = 0; i < 511; i++)); do
  printf "\\$(printf %03o $(((i * 37 + i / 256 * 101 + 11) % 256)))"
done > rom.bin

out=$("$trelm" rom.bin rom.vhd) || { echo "FAIL: trelm: $out"; exit 1; }
lines=$(grep -c '^      when "[01]\{8\}" =>  data <= "[01]\{16\}";  -- ' rom.vhd)
[ "$lines" = 256 ] || { echo "FAIL: $lines table lines, expected 256"; exit 1; }
ghdl -a --std=08 rom.vhd rom_tb.vhd &&
  ghdl -e --std=08 rom_tb &&
  result=$(ghdl -r --std=08 rom_tb 2>&1) || { echo "FAIL: simulation: $result"; exit 1; }
echo "$result"
grep -q "checked 256 words" <<< "$result" || { echo "FAIL: no words checked"; exit 1; }
