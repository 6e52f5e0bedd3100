#!/usr/bin/env bash
# messages.sh KELBRO_VERILOG TRELM VISTAL WARNING_TABLE: how the three
# tools' messages reach people and logs: a warning at a terminal but never
# inside an output, names shown without control bytes, every message line
# whole in a log that parallel runs share, a line too long for its buffer
# cut, and closed standard descriptors that stay closed.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
trelm=$(realpath "$2")
vistal=$(realpath "$3")
warning_table=$(realpath "$4")
cd "$scratch"

# --- Warnings: shown at a terminal (where standard error and standard
# output are one file), left out where they would land in the output.
"$kelbro" "$warning_table" > table.v 2> table.warnings
[ -s table.warnings ] || fail "the warning table gives no warning"
script -qec "\"$kelbro\" \"$warning_table\"" /dev/null | tr -d '\r' > terminal.out
cat table.v table.warnings | cmp -s - terminal.out || fail "kelbro_verilog at a terminal: warnings not shown"
"$kelbro" "$warning_table" > combined.v 2>&1
cmp -s table.v combined.v || fail "kelbro_verilog > FILE 2>&1: warnings in the Verilog"
printf -- '--addrbits 2\n--databits 8\n--start-of-rom\n--start_of_rom\n--end_of_rom\n' > warn.vhd
printf '\x01' > one.bin
script -qec "\"$trelm\" one.bin warn.vhd /dev/stdout > /dev/null" /dev/null | tr -d '\r' > trelm_terminal.out
grep -q "^warn.vhd:3: warning: '--start-of-rom' is not a directive" trelm_terminal.out ||
  fail "trelm at a terminal: warning not shown: $(head -c 300 trelm_terminal.out)"

# --- Names and template words in messages: control bytes and bytes of no
# UTF-8 as \xHH, other UTF-8 and backslashes as they are, one line each.
name=$(printf 'a\033[31m\tb\nc\xff\\d\xc3\xa9.bin')
shown='a\x1B[31m\x09b\x0Ac\xFF\d'$'\xc3\xa9''.bin'
run_tool trelm_name "$trelm" "$name" warn.vhd out.vhd
expect_failure "trelm, a name with control bytes" trelm_name "Error:  Can't open '$shown'." \
  "$shown: error: cannot open (No such file or directory)"
run_tool vistal_name "$vistal" "$name"
expect_failure "vistal, a name with control bytes" vistal_name "Error opening $shown." \
  "$shown: error: cannot open (No such file or directory)"
printf -- '--addrbits 2\n--start-of-rom=\x07\xc2\x9b2J x\n' > word.vhd
run_tool word "$trelm" one.bin word.vhd word_out.vhd
[ "$(cat word.stderr)" = "word.vhd:2: warning: '--start-of-rom=\x07\xC2\x9B2J' is not a directive; did you mean --start_of_rom?"$'\n'"word.vhd: warning: 'word.vhd' has no --start_of_rom line; it was copied without a table." ] ||
  fail "template word with control bytes: $(cat -v word.stderr)"

# A line longer than the message buffer is cut, and ends in "...".
long=$(head -c 5000 /dev/zero | tr '\0' 'n')
run_tool long "$trelm" "$long" warn.vhd out.vhd
[ "$(wc -c < long.stdout)" = 4096 ] && [ "$(tail -c 4 long.stdout | tr '\n' '$')" = '...$' ] ||
  fail "a long message: $(wc -c < long.stdout) bytes, ending '$(tail -c 4 long.stdout)'"
[ "$(wc -c < long.stderr)" = 4096 ] && [ "$(tail -c 4 long.stderr | tr '\n' '$')" = '...$' ] ||
  fail "a long message: $(wc -c < long.stderr) bytes on standard error, ending '$(tail -c 4 long.stderr)'"

# --- 60 runs at once append their warnings to one log: every line whole.
{
  printf -- '--addrbits 2\n'
  for i in $(seq 100); do printf -- '--databits=%d -- a line that misses its directive\n' "$i"; done
} > many.vhd
for i in $(seq 60); do "$trelm" one.bin many.vhd "many_$i.vhd" 2>> shared.log & done
wait
lines=$(wc -l < shared.log)
[ "$lines" = 6060 ] || fail "shared log: $lines lines, expected 6060"
broken=$(grep -cvE "^many.vhd(:[0-9]+: warning: '--databits=[0-9]+' is not a directive; did you mean --databits\?|: warning: 'many.vhd' has no --start_of_rom line; it was copied without a table\.)$" shared.log)
[ "$broken" = 0 ] || fail "shared log: $broken lines broken or mixed: $(grep -vE '^many.vhd' shared.log | head -n 2)"

# --- A closed standard output stays closed: its failure is said on
# standard error, also when the program has nothing else to print.
for tool in kelbro vistal; do
  run_tool "closed_$tool" bash -c '"$0" missing.input >&-' "${!tool}"
  [ "$status" = 1 ] || fail "$tool >&-: exit status $status"
  grep -qxE "missing.input: error: cannot open \(No such file or directory\)" "closed_$tool.stderr" ||
    fail "$tool >&-: no reason on standard error: $(cat "closed_$tool.stderr")"
done

finish
