#!/usr/bin/env bash
# full_output.sh KELBRO_VERILOG VISTAL TABLE: a run whose standard output
# cannot be written (a full device, a closed descriptor) fails with exit status 1 and says so in
# one line on standard error; kelbro_verilog's codes file is then neither
# made nor changed. trelm's rows are in tests/trelm/output_kinds.sh.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
vistal=$(realpath "$2")
table=$(realpath "$3")
cd "$scratch"
[ -w /dev/full ] || { echo "FAIL: /dev/full is missing"; exit 1; }
printf '\xA9\x00\x00\x00' > exec.log

# tool | how standard output is given | the reason said
while IFS='|' read -r tool how reason; do
  input=$table
  program=kelbro_verilog
  [ $tool = vistal ] && input=exec.log program=vistal
  status=0
  case $how in
    full) "${!tool}" "$input" > /dev/full 2> $tool.stderr || status=$? ;;
    closed) "${!tool}" "$input" >&- 2> $tool.stderr || status=$? ;;
  esac
  [ "$status" = 1 ] || fail "$tool, $how: exit status $status, expected 1"
  [ "$(cat $tool.stderr)" = "$program: error: cannot write standard output ($reason)." ] ||
    fail "$tool, $how: standard error: $(head -c 300 $tool.stderr)"
done << EOF_ROWS
kelbro|full|No space left on device
vistal|full|No space left on device
kelbro|closed|Bad file descriptor
vistal|closed|Bad file descriptor
EOF_ROWS

# The codes file follows a complete output only.
status=0
"$kelbro" --codes new.vh "$table" > /dev/full 2> /dev/null || status=$?
[ "$status" = 1 ] && [ ! -e new.vh ] || fail "--codes > /dev/full: status $status, new.vh made"
"$kelbro" --codes old.vh "$table" > /dev/null 2>&1 || fail "--codes old.vh: the first run failed"
sed -i 's/1.d0;/1'"'"'d1;/; s/1.d1;/1'"'"'d0;/' old.vh  # a code edited by hand, the file now out of date
cp old.vh edited.vh
status=0
sed 's/,INC,/,INK,/' "$table" > typo.csv  # a new value: the run would rewrite the file
"$kelbro" --codes old.vh typo.csv > /dev/full 2> /dev/null || status=$?
[ "$status" = 1 ] && cmp -s old.vh edited.vh || fail "--codes > /dev/full: status $status, old.vh changed"
finish
