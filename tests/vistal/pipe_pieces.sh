#!/usr/bin/env bash
# pipe_pieces.sh VISTAL: a log read from a pipe that delivers its bytes in
# pieces of odd sizes, cutting records apart, is counted like the same bytes
# in a file; the two bytes left over at the end are ignored.
#
# Records: JSR ABS, RTS IMP, LDA IMM, LDA IMM, STA Z-PAGE, then 02 02.
set -u
vistal=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pieces=('\x20' '\x01\x02' '\x03\x60\x00\x00' '\x00\xA9\xFF\xFF\xFF\xA9' '\x00'
        '\x00\x00\x85\x10\x00' '\x00\x02' '\x02')
feed() {
  for piece in "${pieces[@]}"; do
    printf "$piece"
    sleep 0.05
  done
}

status=0
"$vistal" <(feed) > "$scratch/stdout" || status=$?
failed=0
[ "$status" = 0 ] || { echo "FAIL: exit status $status"; failed=1; }
diff -u "$here/pipe_pieces.expected" "$scratch/stdout" ||
  { echo "FAIL: report differs"; failed=1; }
exit $failed
