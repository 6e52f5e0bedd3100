#!/usr/bin/env bash
# A run whose standard output cannot be written (a full disk) must fail with
# exit status 1 and say so in one line on standard error:
#   kelbro_verilog.sh KELBRO_VERILOG TABLE
set -u
[ -w /dev/full ] || { echo "FAIL: /dev/full is missing"; exit 1; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
"$1" "$2" > /dev/full 2> "$errors" || status=$?
expected="Error:  cannot write standard output (No space left on device)."
[ "$status" = 1 ] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
[ "$(cat "$errors")" = "$expected" ] ||
  { echo "FAIL: standard error was: $(cat "$errors")"; exit 1; }
echo "PASS: the failed write is reported"
