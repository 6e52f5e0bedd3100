#!/usr/bin/env bash
# CR LF text inputs read the same as LF ones:
#   crlf_inputs.sh KELBRO_VERILOG TRELM
# The example microcode table and the example VHDL ROM template are given to
# the programs once with LF and once with CR LF line ends; the Verilog and the
# filled template must come out the same, byte for byte, and a CR LF codes
# file with the same codes is left as it is. KIT_RUN_PREFIX,
# when set, is put before the programs (for example "wine").
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/lib.sh"
kelbro_verilog=$1
trelm=$2
cd "$scratch"

to_crlf() { perl -pe 's/\n/\r\n/' "$1" > "$2"; }

cp "$repo/examples/microcode/mc_table.csv" lf.csv
to_crlf lf.csv crlf.csv
grep -q $'\r$' crlf.csv || fail "the CR LF table has no CR LF"
run "$kelbro_verilog" lf.csv > lf.v || fail "kelbro_verilog fails on the LF table"
run "$kelbro_verilog" crlf.csv > crlf.v || fail "kelbro_verilog fails on the CR LF table"
[ -s lf.v ] || fail "kelbro_verilog wrote nothing"
cmp -s lf.v crlf.v || fail "the CR LF table gives other Verilog: $(diff lf.v crlf.v | head -5)"

# A codes file saved with CR LF line ends whose codes do not change keeps
# its bytes and its time stamp.
run "$kelbro_verilog" --codes codes.vh lf.csv > /dev/null || fail "kelbro_verilog --codes fails"
tr -d '\r' < codes.vh > codes.lf
to_crlf codes.lf codes.vh
touch -d '2020-01-01 00:00:00' codes.vh
cp -p codes.vh codes.before
run "$kelbro_verilog" --codes codes.vh lf.csv > codes.v || fail "kelbro_verilog fails on the CR LF codes file"
cmp -s codes.before codes.vh || fail "the CR LF codes file was rewritten: $(cmp codes.before codes.vh)"
[ "$(stat -c %Y codes.vh)" = "$(stat -c %Y codes.before)" ] || fail "the CR LF codes file got a new time stamp"

# Two regions in different settings, so that the directives matter.
printf '\x12\x34\x56\x78\x9a' > image.bin
cp "$repo/examples/flow/boot_rom.vhd" lf.vhd
printf '%s\n' '  --databits 16' '  --little-endian' '  --varname word' \
  '    --start_of_rom' '    old line' '    --end_of_rom' >> lf.vhd
to_crlf lf.vhd crlf.vhd
run "$trelm" image.bin lf.vhd lf.out || fail "trelm fails on the LF template"
run "$trelm" image.bin crlf.vhd crlf.out || fail "trelm fails on the CR LF template"
grep -q 'when "0000000000" =>  data <= "00010010"' lf.out || fail "trelm did not fill the region"
grep -q 'when "0000000010" =>  word <= "0000000010011010"' lf.out ||
  fail "trelm did not fill the second region"
cmp -s lf.out crlf.out ||
  fail "the CR LF template gives another output: $(diff lf.out crlf.out | head -5)"

[ $failed = 0 ] && echo "CR LF table and template read the same as LF ones"
finish
