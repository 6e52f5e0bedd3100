#!/usr/bin/env bash
# full_output.sh KELBRO_VERILOG VISTAL TABLE: a run whose standard output
# cannot be written (a full device) fails with exit status 1 and says so in
# one line on standard error. trelm's rows are in tests/trelm/output_kinds.sh.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
vistal=$(realpath "$2")
table=$(realpath "$3")
cd "$scratch"
[ -w /dev/full ] || { echo "FAIL: /dev/full is missing"; exit 1; }
printf '\xA9\x00\x00\x00' > exec.log
expected=': error: cannot write standard output (No space left on device).'

for tool in kelbro vistal; do
  input=$table
  [ $tool = vistal ] && input=exec.log
  status=0
  "${!tool}" "$input" > /dev/full 2> $tool.stderr || status=$?
  [ "$status" = 1 ] || fail "$tool: exit status $status, expected 1"
  program=kelbro_verilog
  [ $tool = vistal ] && program=vistal
  [ "$(cat $tool.stderr)" = "$program$expected" ] || fail "$tool: standard error: $(head -c 300 $tool.stderr)"
done
finish
