#!/usr/bin/env bash
# Runs vistal on example execution logs: examples/opstats/run.sh BUILD_DIR
#
# The logs are written to BUILD_DIR/opstats-examples/ from the records below;
# each record is four bytes, the opcode first, the operand bytes after it.
set -u
[ $# -eq 1 ] || { echo "Usage:  examples/opstats/run.sh <build folder>"; exit 1; }
build=$(cd "$1" && pwd)
vistal=$build/opstats/vistal
[ -x "$vistal" ] || vistal=$build/vistal
out=$build/opstats-examples
mkdir -p "$out"

# record HEX...: appends four-byte records given as eight hex digits each.
record() {
  local r
  for r in "$@"; do printf "$(echo "$r" | sed 's/\(..\)/\\x\1/g')"; done
}

# A copy loop:      LDX #5
#            loop:  LDA $0200,X
#                   STA $0300,X
#                   DEX
#                   BNE loop
#                   BRK
{
  record A2050000
  for _ in 1 2 3 4 5; do record BD000200 9D000300 CA000000 D0F70000; done
  record 00000000
} > "$out/copy_loop.log"

# A program that ran into undocumented opcodes, with a torn last record.
record A9010000 02000000 EA000000 EA000000 FF000000 > "$out/undocumented.log"
printf '\x60\x00' >> "$out/undocumented.log"

show() {
  echo "\$ vistal $*"
  (cd "$out" && "$vistal" "$@")
  echo "(exit status $?)"
  echo
}

show copy_loop.log
show undocumented.log | head -8
echo "..."
echo
: > "$out/empty.log"
show empty.log
show no-such.log
show
