#!/usr/bin/env bash
# many_records.sh VISTAL REPEAT_BYTES: a log of 2^32 + 2^28 records, more
# than 32-bit counters hold, streamed through a pipe (17 GiB, no disk): three
# LDA IMM to every BRK IMP.
source "$(dirname "$0")/../lib.sh"
vistal=$1
repeat_bytes=$2

patterns=$(( (1 << 30) + (1 << 26) ))   # four records each
status=0
"$repeat_bytes" "$patterns" A9010203A9050607A9090B0B000D0E0F |
  "$vistal" /dev/stdin > "$scratch/stdout" || status=$?
[ "$status" = 0 ] || fail "exit status $status"
head -2 "$scratch/stdout" > "$scratch/top"
printf 'LDA IMM       75.0000\nBRK IMP       25.0000\n' > "$scratch/expected"
diff -u "$scratch/expected" "$scratch/top" || fail "report differs"
lines=$(wc -l < "$scratch/stdout")
[ "$lines" = 151 ] || fail "$lines lines, expected 151"
finish
