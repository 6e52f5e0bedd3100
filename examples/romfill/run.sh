#!/usr/bin/env bash
# Fills the example boot ROM from a small 6502 reset routine, first into a
# separate file, then shows an error that leaves the output untouched.
# Usage: run.sh BUILD_DIR
set -u
trelm=$(cd "$1" && pwd)/romfill/trelm
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/boot_rom.vhd" .
# SEI; CLD; LDX #$FF; TXS; JMP $F000 ... and the reset vector
printf '\x78\xD8\xA2\xFF\x9A\x4C\x00\xF0\xEA\xEA\xEA\xEA\x00\xF0\x00\xF0' > boot.bin

echo "\$ trelm boot.bin boot_rom.vhd filled.vhd"
"$trelm" boot.bin boot_rom.vhd filled.vhd
echo "(exit status $?)"
cat filled.vhd

echo
echo "\$ trelm boot.bin bad.vhd filled.vhd    # --addrbits 3 cannot count 16 words"
sed 's/--addrbits 4/--addrbits 3/' boot_rom.vhd > bad.vhd
"$trelm" boot.bin bad.vhd filled.vhd
echo "(exit status $?; filled.vhd unchanged: $(grep -c ' when "' filled.vhd) table lines)"
