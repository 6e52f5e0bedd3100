#!/usr/bin/env bash
# vistal.sh VISTAL: a report that cannot be written (standard output on
# a full device) ends with exit status 1 and one line on standard error.
set -u
vistal=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '\xA9\x00\x00\x00' > "$scratch/exec.log"

status=0
"$vistal" "$scratch/exec.log" > /dev/full 2> "$scratch/stderr" || status=$?
expected='Error:  cannot write standard output (No space left on device).'
failed=0
[ "$status" = 1 ] || { echo "FAIL: exit status $status, expected 1"; failed=1; }
[ "$(cat "$scratch/stderr")" = "$expected" ] ||
  { echo "FAIL: standard error: $(cat "$scratch/stderr")"; failed=1; }
exit $failed
