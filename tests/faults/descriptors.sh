#!/usr/bin/env bash
# descriptors.sh KELBRO_VERILOG TRELM VISTAL TABLE: a descriptor name in an
# argument (/dev/fd/N, /proc/self/fd/N) means the caller's descriptor N. One
# the caller did not open gets that argument's own open failure, with "Bad
# file descriptor", and is never one of the program's own files (the model
# it locked, its staging file, the codes file); every other file stays as
# it was. One the caller opened is read as usual.
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
trelm=$(realpath "$2")
vistal=$(realpath "$3")
table=$(realpath "$4")
cd "$scratch"
cp "$table" t.csv
printf -- '--addrbits 2\n--databits 8\n--start_of_rom\n--end_of_rom\n' > model.vhd
cp model.vhd model.orig
printf '\x5a' > rom.bin
printf '\xA9\x00\x00\x00' > a.log
"$kelbro" --codes c.vh t.csv > /dev/null 2>&1 || die "the codes file could not be made"
cp c.vh c.orig
ln -s /dev/fd/4 fd4.vh  # a codes file behind a link to a descriptor's name

# Descriptors 3 to 5 closed (a test runner may hand some down).
# tool | arguments | the line it prints | the name in the diagnostic
while IFS='|' read -r tool args expected name; do
  rm -f out.vhd
  read -ra argv <<< "$args"
  run_tool fd bash -c 'exec 3<&- 4<&- 5<&- && exec "$@"' closed "${!tool}" "${argv[@]}"
  expect_failure "$tool $args" fd "$expected" "$name: error: cannot open (Bad file descriptor)"
  same_file "$tool $args" model.orig model.vhd
  same_file "$tool $args" c.orig c.vh
  [ ! -e out.vhd ] || fail "$tool $args: an output was written"
  no_trelm_files_left "$tool $args"
done << EOF_ROWS
trelm|/dev/fd/3 model.vhd|Error:  Can't open '/dev/fd/3'.|/dev/fd/3
trelm|/dev/fd/5 model.vhd out.vhd|Error:  Can't open '/dev/fd/5'.|/dev/fd/5
trelm|/proc/self/fd/4 model.vhd out.vhd|Error:  Can't open '/proc/self/fd/4'.|/proc/self/fd/4
trelm|rom.bin /dev/fd/3 out.vhd|Error opening '/dev/fd/3'.|/dev/fd/3
kelbro|--codes c.vh --notice /dev/fd/3 t.csv|Error:  Can't open '/dev/fd/3'.|/dev/fd/3
kelbro|--codes c.vh /dev/fd/3|Error opening file.|/dev/fd/3
kelbro|--codes fd4.vh t.csv|Error:  Can't open 'fd4.vh'.|fd4.vh
vistal|/dev/fd/3|Error opening /dev/fd/3.|/dev/fd/3
EOF_ROWS

# Descriptors the caller opened are read as they stand; as a codes file,
# such a descriptor is no regular file that could be replaced.
run_tool open_codes bash -c '"$0" --codes fd4.vh t.csv 4< c.vh' "$kelbro"
expect_failure "an open descriptor as the codes file" open_codes \
  "Error:  'fd4.vh' is no regular file; --codes needs one." \
  "fd4.vh: error: 'fd4.vh' is no regular file; --codes needs one."
same_file "an open descriptor as the codes file" c.orig c.vh
run_tool open_image bash -c '"$0" /dev/fd/3 model.vhd out.vhd 3< rom.bin' "$trelm"
expect_result open_image 0 ""
grep -q '^when "00" =>  data <= "01011010";' out.vhd || fail "an image on descriptor 3 was not read"
run_tool open_log bash -c '"$0" /dev/fd/5 5< a.log' "$vistal"
[ "$status" = 0 ] && [ "$(head -n 1 open_log.stdout)" = "LDA IMM      100.0000" ] ||
  fail "a log on descriptor 5: status $status, printed '$(head -n 1 open_log.stdout)'"
finish
