#!/usr/bin/env bash
# trelm.sh TRELM: trelm's messages on a standard output that
# fails (a full device). The usage text, whose status is otherwise 0, and
# an error message must both end with exit status 1 and one line on
# standard error; a run that prints nothing is not affected.
source "$(dirname "$0")/../faults/lib.sh"
trelm=$(realpath "$1")
cd "$scratch"
printf -- '--start_of_rom\n--end_of_rom\n' > template.vhd
printf '\x12\x34' > rom.bin
expected_stderr='Error:  cannot write standard output (No space left on device).'

# name | expected status | arguments
while IFS='|' read -r name expected args; do
  read -ra argv <<< "$args"
  status=0
  "$trelm" "${argv[@]}" > /dev/full 2> stderr || status=$?
  [ "$status" = "$expected" ] || fail "$name: exit status $status, expected $expected"
  if [ "$expected" = 1 ]; then
    [ "$(cat stderr)" = "$expected_stderr" ] || fail "$name: standard error: $(head -c 300 stderr)"
  else
    [ ! -s stderr ] || fail "$name: standard error: $(head -c 300 stderr)"
  fi
done << EOF_CASES
usage text|1|
error message|1|missing.bin template.vhd out.vhd
success, nothing printed|0|rom.bin template.vhd out.vhd
EOF_CASES
[ -s out.vhd ] || fail "success, nothing printed: no output written"

finish
