#!/usr/bin/env bash
# progress.sh VISTAL: a log that comes slowly through a pipe keeps a progress
# line up to date on a terminal (script gives vistal one), cleared before
# the report; with standard error on a file, nothing of it is written.
source "$(dirname "$0")/../lib.sh"
vistal=$(realpath "$1")
cd "$scratch"
# 2 Mi BRK records, half of them a second and a half late.
feed='{ head -c 4194304 /dev/zero; sleep 1.5; head -c 4194304 /dev/zero; }'
script -qec "$feed | \"$vistal\" /dev/stdin" /dev/null > terminal.out < /dev/null
grep -q 'vistal: [0-9]* records counted, [0-9]* MiB read' terminal.out ||
  fail "no progress line at a terminal: $(head -c 300 terminal.out | cat -v)"
perl -0777 -ne 'exit !/read\r +\rBRK IMP      100\.0000\r?\n/' terminal.out ||
  fail "at a terminal, the line is not cleared before the report: $(head -c 300 terminal.out | cat -v)"
bash -c "$feed | \"$vistal\" /dev/stdin" > report.out 2> progress.err
[ ! -s progress.err ] || fail "standard error on a file got: $(head -c 300 progress.err | cat -v)"
[ "$(head -n 1 report.out)" = "BRK IMP      100.0000" ] || fail "the report: $(head -n 1 report.out)"
finish
