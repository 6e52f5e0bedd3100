#!/usr/bin/env bash
# Checks of the Windows programs that the end-to-end cases cannot express:
#   extras.sh KELBRO_VERILOG_EXE TRELM_EXE VISTAL_EXE     (run under wine)
#  - the example table gives the committed example Verilog, with CR LF ends;
#  - a directory given as input is refused at the open, with the open message;
#  - a device name given as the codes file;
#  - runs at once on one codes file take turns, and all succeed;
#  - names in Japanese and with umlauts, for each program, opened and shown
#    as typed, in a redirected stream and on a console;
#  - trelm's output: a name outside ASCII, a file held open by another
#    program, the devices NUL and CON, a read-only model.
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/lib.sh"
use_wine
kelbro_verilog=$1
trelm=$2
vistal=$3
cd "$scratch"

wine "$kelbro_verilog" "$repo/examples/microcode/mc_table.csv" > mc_rom.crlf 2> stderr ||
  fail "kelbro_verilog.exe fails on the example table"
if ! from_crlf mc_rom.crlf > mc_rom.v; then
  fail "the example Verilog has lines not ended by CR LF"
elif ! cmp -s mc_rom.v "$repo/examples/microcode/mc_rom.v"; then
  fail "kelbro_verilog.exe does not give examples/microcode/mc_rom.v: $(diff mc_rom.v "$repo/examples/microcode/mc_rom.v" | head -5)"
fi
[ -s stderr ] && fail "kelbro_verilog.exe wrote on standard error: $(head -c 300 stderr)"

# expect_refusal EXPECTED_LINE EXPECTED_DIAGNOSTIC PROGRAM ARGS...: one line,
# CR LF, status 1, and the diagnostic on standard error.
expect_refusal() {
  local expected=$1 diagnostic=$2 status=0
  shift 2
  wine "$@" > out.crlf 2> stderr || status=$?
  [ "$status" = 1 ] || fail "$(basename "$1") ${*:2}: exit status $status, expected 1"
  [ "$(from_crlf out.crlf)" = "$expected" ] ||
    fail "$(basename "$1") ${*:2}: printed '$(cat -v out.crlf)', expected '$expected' and CR LF"
  [ "$(from_crlf stderr)" = "$diagnostic" ] ||
    fail "$(basename "$1") ${*:2}: standard error is '$(cat -v stderr)', expected '$diagnostic' and CR LF"
}
mkdir logs
printf '\xa9\0\0\0' > one.log
refused='logs: error: cannot open (Permission denied)'
expect_refusal "Error opening file." "$refused" "$kelbro_verilog" logs
expect_refusal "Error opening logs." "$refused" "$vistal" logs
expect_refusal "Error opening 'logs'." "$refused" "$trelm" one.log logs out.vhd
[ -e out.vhd ] && fail "trelm.exe wrote an output for a directory template"
printf '%s\n' '--start_of_rom' '--end_of_rom' > region.vhd
expect_refusal "Error:  Can't open 'logs'." "$refused" "$trelm" logs region.vhd out.vhd
expect_refusal "Error opening 'logs'." "$refused" "$trelm" one.log region.vhd logs
[ -e out.vhd ] && fail "trelm.exe wrote an output for a directory image"

# A name that Windows keeps for a device, with a suffix or not, is no codes
# file (1.4.0 spun on the CPU for ever on NUL.vh).
cp "$repo/examples/microcode/mc_table.csv" t.csv
for device in NUL.vh nul.vhd COM1.v; do
  expect_refusal "Error:  '$device' is no regular file; --codes needs one." \
    "$device: error: '$device' is no regular file; --codes needs one." \
    "$kelbro_verilog" --codes "$device" t.csv
done

# filled FILE: FILE holds the one-word table.
filled() { grep -q '"10101001000000000000000000000000";  -- 0 = A9000000' "$1"; }

# Runs at once on one codes file, each with a table of its own, take turns
# and all succeed (1.4.0 failed half of them with "Can't replace": runs
# waiting for the lock held the file open, so it could not be renamed
# over); each run's ROM gives its value the code that the file gives it.
code_in() {
  tr -d '\r' < "$1" |
    sed -n "s/^localparam \[[0-9]*:0\] ALU_OP_MC_$2 = [0-9]*'d\([0-9]*\);.*/\1/p; s/^parameter ALU_OP_MC_$2 *= 8'h\(..\);/\1/p"
}
for i in $(seq 8); do
  awk -F, -v OFS=, -v i="$i" '$1 == "" && $14 == 1 && $15 == "INC" { $15 = "INC" i } { print }' t.csv > "t$i.csv"
done
# A run that wine failed to start (a status other than 0 and no output at
# all, which kelbro_verilog never gives) is made once more after the others.
# The file is read only once every run has ended: a run that rewrites it in
# place (where a rename is refused) has it empty for a moment.
for runs in 4 8; do for round in 1 2; do
  rm -f shared.vh
  wine "$kelbro_verilog" --codes shared.vh t.csv > /dev/null 2>&1 || fail "$runs at once: the first run failed"
  pids=()
  for i in $(seq $runs); do wine "$kelbro_verilog" --codes shared.vh "t$i.csv" > "at_once$i.v" 2> "at_once$i.stderr" & pids+=($!); done
  statuses=()
  for i in $(seq $runs); do
    status=0
    wait "${pids[$((i - 1))]}" || status=$?
    statuses+=("$status")
  done
  for i in $(seq $runs); do
    status=${statuses[$((i - 1))]}
    if [ "$status" != 0 ] && [ ! -s "at_once$i.v" ] && [ ! -s "at_once$i.stderr" ]; then
      echo "note: $runs at once, round $round: wine ended run $i with status $status and no output; it runs once more"
      status=0
      wine "$kelbro_verilog" --codes shared.vh "t$i.csv" > "at_once$i.v" 2> "at_once$i.stderr" || status=$?
    fi
    [ "$status" = 0 ] ||
      fail "$runs at once, round $round: run $i failed with status $status, $(wc -c < "at_once$i.v") bytes: '$(tr -d '\r' < "at_once$i.v" | tail -n 1)', said '$(head -c 300 "at_once$i.stderr")'"
  done
  for i in $(seq $runs); do
    file_code=$(code_in shared.vh "INC$i") rom_code=$(code_in "at_once$i.v" "INC$i")
    [ -n "$file_code" ] && [ -n "$rom_code" ] && [ "$file_code" = "$((16#$rom_code))" ] ||
      fail "$runs at once, round $round: the file gives INC$i code '$file_code', run $i's ROM '$rom_code'"
  done
done; done
[ -z "$(find . -name '.kelbro-*')" ] || fail "runs at once left staging files: $(find . -name '.kelbro-*')"

# Names outside the ANSI code page (Japanese) and inside it (umlauts) open
# for each program, and its messages show them as typed: UTF-8 in a
# redirected stream, the wide console call on a console (1.4.0 opened none
# of the Japanese ones and showed "?" for each of their characters).
cp t.csv "表 マイクロコード.csv"; cp t.csv "Tabelle Größe.csv"
printf '\xa9\0\0\0' > "ログ.log"; cp one.log "Prüfung.log"
cp region.vhd "モデル.vhd"; cp region.vhd "Müller.vhd"
for table in "表 マイクロコード.csv" "Tabelle Größe.csv"; do
  status=0
  wine "$kelbro_verilog" --codes "${table%.csv}.vh" "$table" > named.crlf 2> stderr || status=$?
  [ "$status" = 0 ] && from_crlf named.crlf | cmp -s - mc_rom.v && [ -s "${table%.csv}.vh" ] ||
    fail "kelbro_verilog.exe on '$table': status $status, or not the example ROM and its codes file; said '$(head -c 300 stderr)'"
done
for log in "ログ.log" "Prüfung.log"; do
  status=0
  wine "$vistal" "$log" > named.crlf 2> stderr || status=$?
  [ "$status" = 0 ] && from_crlf named.crlf | grep -q '^LDA IMM      100.0000$' ||
    fail "vistal.exe on '$log': status $status, '$(head -c 200 named.crlf)', said '$(head -c 300 stderr)'"
done
for model in "モデル.vhd" "Müller.vhd"; do
  status=0
  wine "$trelm" "ログ.log" "$model" > named.crlf 2> stderr || status=$?
  [ "$status" = 0 ] && filled "$model" ||
    fail "trelm.exe on '$model': status $status, '$(cat -v named.crlf)', said '$(head -c 300 stderr)'"
done
expect_refusal "Error opening ないログ.log." "ないログ.log: error: cannot open (No such file or directory)" \
  "$vistal" "ないログ.log"
expect_refusal "Error opening 'Übung.vhd'." "Übung.vhd: error: cannot open (No such file or directory)" \
  "$trelm" one.log "Übung.vhd" out.vhd
expect_refusal "Error opening file." "コード.csv: error: cannot open (No such file or directory)" \
  "$kelbro_verilog" "コード.csv"
script -qec "wine $vistal ないログ.log" /dev/null > console.out 2>&1 < /dev/null
grep -q 'ないログ.log: error: cannot open' console.out ||
  fail "vistal.exe on a console: the name is not shown as typed: $(cat -v console.out | head -3)"

# trelm's output on Windows.
x86_64-w64-mingw32-g++ -O2 -static -o hold_open.exe "$repo/tests/windows/hold_open.cc" ||
  fail "cannot build hold_open.exe"
cp region.vhd held.vhd
wine ./hold_open.exe held.vhd > held.log 2>&1 &
holder=$!
for _ in $(seq 100); do grep -q held held.log && break; sleep 0.1; done
grep -q 'held, code page 1252' held.log || fail "hold_open.exe: $(cat held.log), expected code page 1252"
status=0
wine "$trelm" one.log region.vhd "café €.vhd" > out.crlf 2> stderr || status=$?
[ "$status" = 0 ] && filled "café €.vhd" || fail "trelm.exe on a name outside ASCII: status $status, $(cat -v out.crlf)"
[ -z "$(find . -name '*Ã*')" ] || fail "trelm.exe wrote a garbled name: $(find . -name '*Ã*')"
# A template held open by another program, sharing it for writing, is
# rewritten in place.
status=0
wine "$trelm" one.log held.vhd > out.crlf 2> stderr || status=$?
[ "$status" = 0 ] && filled held.vhd || fail "trelm.exe on a file held open: status $status, $(cat -v out.crlf)"
touch held.vhd.release; wait $holder
# The devices NUL and CON are written, never replaced (CON needs a console:
# script gives wine a terminal).
status=0
wine "$trelm" one.log region.vhd NUL > out.crlf 2> stderr || status=$?
[ "$status" = 0 ] && [ ! -s out.crlf ] || fail "trelm.exe to NUL: status $status, $(cat -v out.crlf)"
script -qec "wine $trelm one.log region.vhd CON" /dev/null > con.out 2>&1 < /dev/null ||
  fail "trelm.exe to CON: $(cat -v con.out | head -3)"
grep -q 'A9000000' con.out || fail "trelm.exe to CON: the table did not reach the console"
# A model with the read-only attribute (wine's view of a file without write
# bits) is left as it is, whoever runs trelm.
cp region.vhd ro.vhd; chmod 444 ro.vhd; cp ro.vhd ro.orig
expect_refusal "Error opening 'ro.vhd'." "ro.vhd: error: cannot open (Permission denied)" \
  "$trelm" one.log ro.vhd
cmp -s ro.orig ro.vhd || fail "trelm.exe rewrote a read-only model"
[ -z "$(find . -name '.trelm-*')" ] || fail "trelm.exe left staging files: $(find . -name '.trelm-*')"

[ $failed = 0 ] && echo "Windows: example Verilog, directory inputs and trelm's outputs as expected"
finish
