#!/usr/bin/env bash
# Checks the Verilog that kelbro_verilog writes for a table with real tools:
#   check_rom.sh KELBRO_VERILOG TABLE [overlaps]
# Icarus Verilog compiles it and sweeps all 2048 addresses of mc_rom, which
# must read back what reference.awk derives from the table; Yosys must
# elaborate mc_rom; Verilator's lint may report nothing but WIDTH (every
# parameter is 8 bits wide whatever the width of its field) and, when the
# table sets a field twice at one address ("overlaps"), CASEOVERLAP.
set -u
program=$1
table=$2
expected_lint='^%Warning-WIDTH'
[ "${3:-}" = overlaps ] && expected_lint='^%Warning-\(WIDTH\|CASEOVERLAP\)'
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
for tool in iverilog vvp yosys verilator; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

"$program" "$table" > "$work/mc_rom.v" || fail "kelbro_verilog exited with $?"
awk -F, -v mode=tb -f "$here/reference.awk" "$table" > "$work/tb.v"
awk -F, -v mode=expect -f "$here/reference.awk" "$table" > "$work/expected.txt"

iverilog -Wall -o "$work/sim" "$work/mc_rom.v" "$work/tb.v" > "$work/iverilog.log" 2>&1 ||
  { cat "$work/iverilog.log"; fail "iverilog did not compile the ROM"; }
[ -s "$work/iverilog.log" ] && { cat "$work/iverilog.log"; fail "iverilog warned"; }
vvp -n "$work/sim" | grep -v '^\$finish\|finish called' > "$work/read.txt"
diff -u "$work/expected.txt" "$work/read.txt" > "$work/diff.txt" ||
  { head -40 "$work/diff.txt"; fail "the ROM reads back other values than the table gives"; }

yosys -q -p "read_verilog $work/mc_rom.v; hierarchy -check -top mc_rom; proc" \
  > "$work/yosys.log" 2>&1 || { cat "$work/yosys.log"; fail "yosys did not elaborate mc_rom"; }
grep -i 'warning\|error' "$work/yosys.log" && fail "yosys reported problems"

(cd "$work" && verilator --lint-only -Wall -Wno-DECLFILENAME --top-module mc_rom mc_rom.v) \
  > "$work/lint.log" 2>&1
grep '^%Warning' "$work/lint.log" | grep -v "$expected_lint" && fail "verilator reported more than expected"
grep '^%Error' "$work/lint.log" | grep -v 'Exiting due to [0-9]* warning' && fail "verilator reported errors"
echo "PASS: $(wc -l < "$work/expected.txt") addresses read back for $(basename "$table")"
exit 0
