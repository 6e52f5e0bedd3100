#!/usr/bin/env bash
# Checks of the Windows programs that the end-to-end cases cannot express:
#   extras.sh KELBRO_VERILOG_EXE TRELM_EXE VISTAL_EXE     (run under wine)
#  - the example table gives the committed example Verilog, with CR LF ends;
#  - a directory given as input is refused at the open, with the open message;
#  - trelm never overwrites a file that has the name of its staging file.
set -u
kelbro_verilog=$1
trelm=$2
vistal=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
from_crlf() { perl -0777 -ne 'exit 1 if /(?<!\r)\n/; s/\r\n/\n/g; print' "$1"; }

wine "$kelbro_verilog" "$repo/examples/microcode/mc_table.csv" > mc_rom.crlf 2> stderr ||
  fail "kelbro_verilog.exe fails on the example table"
if ! from_crlf mc_rom.crlf > mc_rom.v; then
  fail "the example Verilog has lines not ended by CR LF"
elif ! cmp -s mc_rom.v "$repo/examples/microcode/mc_rom.v"; then
  fail "kelbro_verilog.exe does not give examples/microcode/mc_rom.v: $(diff mc_rom.v "$repo/examples/microcode/mc_rom.v" | head -5)"
fi
[ -s stderr ] && fail "kelbro_verilog.exe wrote on standard error: $(head -c 300 stderr)"

# expect_refusal EXPECTED_LINE PROGRAM ARGS...: one line, CR LF, status 1.
expect_refusal() {
  local expected=$1 status=0
  shift
  wine "$@" > out.crlf 2> stderr || status=$?
  [ "$status" = 1 ] || fail "$(basename "$1") ${*:2}: exit status $status, expected 1"
  [ "$(from_crlf out.crlf)" = "$expected" ] ||
    fail "$(basename "$1") ${*:2}: printed '$(cat -v out.crlf)', expected '$expected' and CR LF"
  [ -s stderr ] && fail "$(basename "$1") wrote on standard error: $(head -c 300 stderr)"
}
mkdir logs
printf '\xa9\0\0\0' > one.log
expect_refusal "Error opening file." "$kelbro_verilog" logs
expect_refusal "Error opening logs." "$vistal" logs
expect_refusal "Error opening 'logs'." "$trelm" one.log logs out.vhd
[ -e out.vhd ] && fail "trelm.exe wrote an output for a directory template"
printf '%s\n' '--start_of_rom' '--end_of_rom' > region.vhd
expect_refusal "Error:  Can't open 'logs'." "$trelm" logs region.vhd out.vhd
[ -e out.vhd ] && fail "trelm.exe wrote an output for a directory image"

# A file that happens to have the name of trelm's staging file is left alone.
echo precious > kept.vhd.trelm-new
wine "$trelm" one.log region.vhd kept.vhd > out.crlf 2> stderr ||
  fail "trelm.exe fails when its staging name is taken: $(cat -v out.crlf)"
[ "$(cat kept.vhd.trelm-new)" = precious ] || fail "trelm.exe overwrote kept.vhd.trelm-new"
grep -q '"10101001000000000000000000000000";  -- 0 = A9000000' kept.vhd ||
  fail "trelm.exe did not fill kept.vhd"

[ $failed = 0 ] && echo "Windows: example Verilog, directory inputs and staging name as expected"
exit $failed
