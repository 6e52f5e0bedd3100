#!/usr/bin/env bash
# pipe_pieces.sh VISTAL: a log read from a pipe that delivers its bytes in
# pieces of odd sizes, cutting records apart, is counted like the same bytes
# in a file; the two bytes left over at the end are ignored.
#
# Records: JSR ABS, RTS IMP, LDA IMM, LDA IMM, STA Z-PAGE, then 02 02.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
vistal=$1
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
[ "$status" = 0 ] || fail "exit status $status"
diff -u "$here/pipe_pieces.expected" "$scratch/stdout" || fail "report differs"
finish
