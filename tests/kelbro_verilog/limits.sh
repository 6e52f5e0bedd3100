#!/usr/bin/env bash
# limits.sh KELBRO_VERILOG: tables at the edges of the reader's
# sizes, through the whole program. A line of 510 characters before its
# line feed is one row; one of 511 or 512 is refused with its length,
# unless what makes it long is empty cells at its end. A table of exactly
# 2048 rows is read whole, also when an end row and more lines follow.
# Cells after the 64th of a line change nothing. Lines longer than the
# reader keeps, and endless ones, are refused at once. A notice line may
# have 200 characters, not 201.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
cd "$scratch"

header="Mnemonic,Mode,Opcode,Clks,,,,,,,,,,Step,F"
defaults="Defaults,,,,,,,,,,,,,,D"
nop='NOP,IMP,$EA,2,,,,,,,,,,0,X'
item="    11'b11101010000 : F <= F_MC_X;"

# padded LENGTH: the NOP row, filled up to LENGTH characters in column 15,
# which is no field.
padded() {
  local row="$nop,"
  while [ ${#row} -lt "$1" ]; do row+=P; done
  printf '%s' "$row"
}

# check_run NAME TABLE EXPECTED_SUMMARY: kelbro succeeds on TABLE, writes
# the NOP case item, and its summary lists exactly the instructions in
# EXPECTED_SUMMARY (one line each).
check_run() {
  local name=$1 table=$2
  run_tool "$name" "$kelbro" "$table"
  [ "$status" = 0 ] || { fail "$name: exit status $status: $(head -c 300 "$name.stdout")"; return; }
  grep -qxF "$item" "$name.stdout" || fail "$name: no case item for NOP"
  sed -n '/^\/\/--,Neumonic,/,/^\/\/--$/p' "$name.stdout" | sed '1d;$d' > "$name.summary"
  printf '%s' "$3" > "$name.expected"
  diff -u "$name.expected" "$name.summary" || fail "$name: summary differs"
}

one_row='//--,NOP,"IMP",$EA,2,1,'
for length in 510 511 512; do
  printf '%s\n%s\n%s\n' "$header" "$defaults" "$(padded $length)" > "line_$length.csv"
  [ "$(head -n 3 "line_$length.csv" | tail -n 1 | wc -L)" = "$length" ] ||
    fail "line_$length.csv: the row is not $length characters"
done
check_run line_510 line_510.csv "$one_row"$'\n'
for length in 511 512; do
  run_tool "line_$length" "$kelbro" "line_$length.csv"
  expect_failure "line_$length" "line_$length" \
    "Error:  line 3: the line is $((length + 1)) characters long, more than 511."
done
printf '%s\n%s\n%s%s\n' "$header" "$defaults" "$nop" "$(printf ',%.0s' $(seq 600))" > wide.csv
check_run wide_used_range wide.csv "$one_row"$'\n'

# A line far beyond what the reader keeps (3 MB, a binary or one-line file
# given by mistake), and an input that never ends a line, are refused as
# soon as they pass 1048576 bytes, without reading past the reader's
# buffers or to the end of the input.
endless="Error:  line 3: the line is longer than 1048576 characters, more than 511."
{ printf '%s\n%s\n' "$header" "$defaults"; head -c 3000000 /dev/zero | tr '\0' 'x'; echo; } > long.csv
run_tool line_3mb "$kelbro" long.csv
expect_failure line_3mb line_3mb "$endless"
run_tool endless timeout 10 bash -c '{ printf "%s\n%s\n" "$1" "$2"; yes x | tr -d "\n"; } | "$0" /dev/stdin' \
  "$kelbro" "$header" "$defaults"
expect_failure "a line that never ends" endless "$endless"
# Zero bytes only are no UTF-16 text: /dev/zero and a zero-filled file are
# told by their zero byte, before a line's length counts.
run_tool dev_zero timeout 10 "$kelbro" /dev/zero
expect_failure /dev/zero dev_zero 'Error:  line 1: the line holds a zero byte.'
head -c 4096 /dev/zero > zeros.csv
run_tool zeros "$kelbro" zeros.csv
expect_failure "zero-filled file" zeros 'Error:  line 1: the line holds a zero byte.'

# 2048 rows: header, defaults, NOP and 2045 empty rows, which separate
# instructions and are no steps.
{ printf '%s\n%s\n%s\n' "$header" "$defaults" "$nop"; yes '' | head -n 2045; } > rows_2048.csv
[ "$(wc -l < rows_2048.csv)" = 2048 ] || fail "rows_2048.csv has not 2048 lines"
check_run rows_2048 rows_2048.csv "$one_row"$'\n'
{ cat rows_2048.csv; printf 'end\nafter,the,end\n'; } > rows_2048_end.csv
check_run rows_2048_end rows_2048_end.csv "$one_row"$'\n'

# 64 cells, and the same line with text after the 64th cell.
cells64="$nop"
for _ in $(seq 15 63); do cells64+=",c"; done  # cells 15 to 63; 30 is the flags
printf '%s\n%s\n%s\n' "$header" "$defaults" "$cells64" > cells_64.csv
printf '%s\n%s\n%s\n' "$header" "$defaults" "$cells64,MORE,\"TEXT,\",x" > cells_after_64.csv
check_run cells_64 cells_64.csv "${one_row}C"$'\n'
check_run cells_after_64 cells_after_64.csv "${one_row}C"$'\n'
cmp -s cells_64.stdout cells_after_64.stdout || fail "text after the 64th cell changed the output"

# A notice line of 200 characters is taken, also when each is two bytes of
# UTF-8; one of 201 is refused.
printf '%s\n%s\n%s\n' "$header" "$defaults" "$nop" > notice_table.csv
# name | character | characters in the line | expected exit status
while IFS='|' read -r name character count expected; do
  line=$(printf "$character%.0s" $(seq "$count"))
  printf '%s\n' "$line" > "$name.txt"
  run_tool "$name" "$kelbro" --notice "$name.txt" notice_table.csv
  [ "$status" = "$expected" ] || fail "$name: exit status $status, expected $expected"
  if [ "$expected" = 0 ]; then
    grep -qxF "//--  $line" "$name.stdout" || fail "$name: the notice line is not in the Verilog"
  else
    expect_failure "$name" "$name" "Error:  '$name.txt' is no text of at most 200 lines of 200 characters."
  fi
done << EOF_ROWS
notice_200|x|200|0
notice_200_two_bytes|é|200|0
notice_201|x|201|1
EOF_ROWS

finish
