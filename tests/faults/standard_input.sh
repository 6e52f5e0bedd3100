#!/usr/bin/env bash
# standard_input.sh KELBRO_VERILOG TRELM VISTAL TABLE: "-" is standard input
# for kelbro_verilog's table, trelm's image and vistal's log, from a file and
# from a pipe, the same as the file named; "./-" names a file "-"; a closed
# standard input gives "-" its open failure. Runs under wine too
# (KIT_RUN_PREFIX=wine), where no /dev/stdin exists.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
trelm=$(realpath "$2")
vistal=$(realpath "$3")
table=$(realpath "$4")
cd "$scratch"
cp "$table" t.csv
printf '\xa9\0\0\0\xa9\0\0\0\0\0\0\0' > exec.log
head -c 300 /dev/urandom > rom.bin
printf -- '--addrbits 10\n--databits 8\n--start_of_rom\n--end_of_rom\n--databits 16\n--start_of_rom\n--end_of_rom\n' > two.vhd
plain() { run "$@" 2> /dev/null | tr -d '\r'; }

plain "$kelbro" t.csv > named.v
plain "$trelm" rom.bin two.vhd named.vhd > /dev/null
plain "$vistal" exec.log > named.txt
# How standard input is given: a file, a pipe.
while read -r how; do
  case $how in
    file)
      plain "$kelbro" - < t.csv > from_stdin.v
      plain "$trelm" - two.vhd from_stdin.vhd < rom.bin > /dev/null
      plain "$vistal" - < exec.log > from_stdin.txt ;;
    pipe)
      cat t.csv | plain "$kelbro" - > from_stdin.v
      cat rom.bin | plain "$trelm" - two.vhd from_stdin.vhd > /dev/null
      cat exec.log | plain "$vistal" - > from_stdin.txt ;;
  esac
  cmp -s named.v from_stdin.v || fail "kelbro_verilog - from a $how: not the Verilog of the table"
  tr -d '\r' < from_stdin.vhd | cmp -s <(tr -d '\r' < named.vhd) - ||
    fail "trelm - from a $how: not the model of the image (both regions)"
  cmp -s named.txt from_stdin.txt || fail "vistal - from a $how: not the report of the log"
done << 'EOF_ROWS'
file
pipe
EOF_ROWS

# ./- is a file of that name.
cp exec.log ./-
[ "$(plain "$vistal" ./- < /dev/null)" = "$(cat named.txt)" ] || fail "vistal ./-: not the file named -"
rm ./-

# A closed standard input: "-" cannot be opened (POSIX: Windows hands a
# program no closed descriptor).
if [ -z "${KIT_RUN_PREFIX:-}" ]; then
  run_tool closed bash -c 'exec 0<&-; "$0" -' "$vistal"
  [ "$status" = 1 ] && [ "$(cat closed.stdout)" = "Error opening -." ] &&
    [ "$(cat closed.stderr)" = "-: error: cannot open (Bad file descriptor)" ] ||
    fail "vistal - with standard input closed: status $status, printed '$(cat closed.stdout)'"
fi
finish
