#!/usr/bin/env bash
# bad_inputs.sh KELBRO_VERILOG TRELM VISTAL: inputs that cannot be read.
# An input without read permission, one that vanished (deleted, leaving a
# dangling link), and one that opens but fails on the first read (an I/O
# error) each give one clear line and exit status 1; trelm's output stays
# as it was. Root ignores permission bits, so the tools run as nobody.
source "$(dirname "$0")/../lib.sh"
need_root
kelbro=$(program_copy "$1")
trelm=$(program_copy "$2")
vistal=$(program_copy "$3")
cd "$scratch"

printf 'secret\n' > secret.csv
cp secret.csv secret.vhd
cp secret.csv secret.bin
cp secret.csv secret.log
chmod 000 secret.*
printf -- '--start_of_rom\n--end_of_rom\n' > template.vhd
printf '\x12\x34' > rom.bin
printf 'previous output\n' > old.vhd
for name in gone.csv gone.vhd gone.bin gone.log; do
  touch "$name.real"
  ln -s "$name.real" "$name"
  rm "$name.real"
done
# Reading /proc/self/mem from offset 0 fails with EIO: nothing is mapped there.
io_error=/proc/self/mem

# name | expected line | command and arguments, separated by blanks
while IFS='|' read -r name expected command; do
  [ -n "$name" ] || continue
  cp old.vhd out.vhd
  chmod 666 out.vhd
  read -ra argv <<< "$command"
  run_tool "case" "${as_nobody[@]}" "${argv[@]}"
  expect_failure "$name" "case" "$expected"
  same_file "$name" old.vhd out.vhd
done << EOF_CASES
kelbro, unreadable table|Error opening file.|$kelbro secret.csv
kelbro, vanished table|Error opening file.|$kelbro gone.csv
kelbro, read error|Error:  Can't read '$io_error' (Input/output error).|$kelbro $io_error
trelm, unreadable template|Error opening 'secret.vhd'.|$trelm rom.bin secret.vhd out.vhd
trelm, vanished template|Error opening 'gone.vhd'.|$trelm rom.bin gone.vhd out.vhd
trelm, template read error|Error:  Can't read '$io_error' (Input/output error).|$trelm rom.bin $io_error out.vhd
trelm, unreadable image|Error:  Can't open 'secret.bin'.|$trelm secret.bin template.vhd out.vhd
trelm, vanished image|Error:  Can't open 'gone.bin'.|$trelm gone.bin template.vhd out.vhd
trelm, image read error|Error:  Can't read '$io_error' (Input/output error).|$trelm $io_error template.vhd out.vhd
vistal, unreadable log|Error opening secret.log.|$vistal secret.log
vistal, vanished log|Error opening gone.log.|$vistal gone.log
vistal, read error|Error:  Can't read '$io_error' (Input/output error).|$vistal $io_error
EOF_CASES

finish
