#!/usr/bin/env bash
# makefile.sh KELBRO_VERILOG VISTAL: a failing rule of a makefile with
# .DELETE_ON_ERROR, whose output is redirected to its target, shows why it
# failed: the message reaches make's output through standard error, as
# FILE:LINE: error: TEXT; with both streams in one place (2>&1) it appears
# once, in that form.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
vistal=$(realpath "$2")
cd "$scratch"
command -v make > /dev/null || { echo "FAIL: make is not installed"; exit 1; }
printf 'Mnemonic;Mode;Opcode\n' > bad.csv
: > empty.log
cat > Makefile << EOF_MAKE
.DELETE_ON_ERROR:
mc_rom.v: bad.csv
	"$kelbro" bad.csv > mc_rom.v
both: bad.csv
	"$kelbro" bad.csv 2>&1
opcodes.txt: empty.log
	"$vistal" empty.log > opcodes.txt
EOF_MAKE

message='bad.csv:1: error: the header row is separated by semicolons, not commas.'
status=0; make mc_rom.v > make.out 2>&1 || status=$?
[ "$status" != 0 ] || fail "make mc_rom.v: exit status 0"
grep -qxF "$message" make.out || fail "make mc_rom.v: the message is not in make's output: $(cat make.out)"
[ ! -e mc_rom.v ] || fail "make mc_rom.v: .DELETE_ON_ERROR left mc_rom.v"

# Standard output and standard error both into make's output: once.
status=0; make both > both.out 2>&1 || status=$?
[ "$status" != 0 ] || fail "make both: exit status 0"
[ "$(grep -cxF "$message" both.out)" = 1 ] || fail "2>&1: the message is not there once: $(cat both.out)"
! grep -q '^Error' both.out || fail "2>&1: the line of standard output is there too: $(cat both.out)"

status=0; make opcodes.txt > make2.out 2>&1 || status=$?
[ "$status" != 0 ] || fail "make opcodes.txt: exit status 0"
grep -qxF 'empty.log: error: No instructions to count.' make2.out ||
  fail "make opcodes.txt: the message is not in make's output: $(cat make2.out)"
finish
