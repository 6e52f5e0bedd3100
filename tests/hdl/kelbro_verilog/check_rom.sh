#!/usr/bin/env bash
# Checks the Verilog that kelbro_verilog writes for a table with real tools:
#   check_rom.sh KELBRO_VERILOG TABLE [overlaps] [generic|ice40 [planted]]
# Every field of mc_rom must read back, at all 2048 addresses, what
# reference.awk derives from the table.
# Without a flow: Icarus Verilog simulates the generated file; Yosys must
# elaborate mc_rom; Verilator's lint with -Wall -Wno-WIDTH -Wno-DECLFILENAME
# (every parameter is 8 bits wide whatever the width of its field; the
# modules are not named after the file) may report nothing but, when the
# table sets a field twice at one address ("overlaps"), CASEOVERLAP.
# With a flow: Yosys synthesizes mc_rom (`synth`, or `synth_ice40` for
# iCE40 cells) and the netlist is simulated (the iCE40 one with Yosys's
# models of its cells). With "planted", one case item of the generated file
# is changed first, and the read-back must notice it: the check of the
# checker.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../lib.sh"
program=$1
table=$2
shift 2
expected_lint='^$'
flow=""
planted=false
for option in "$@"; do
  case $option in
    overlaps) expected_lint='^%Warning-CASEOVERLAP' ;;
    generic) flow=generic; synth="synth -top mc_rom"; models=() ;;
    ice40) flow=ice40; synth="synth_ice40 -top mc_rom"; models=("$(yosys-config --datdir)/ice40/cells_sim.v") ;;
    planted) planted=true ;;
    *) die "unknown option $option" ;;
  esac
done
for tool in iverilog vvp yosys yosys-config verilator; do
  command -v "$tool" > /dev/null || die "$tool is not installed"
done
work=$scratch

"$program" "$table" > "$work/mc_rom.v" 2> /dev/null || die "kelbro_verilog exited with $?"
awk -F, -v mode=tb -f "$here/reference.awk" "$table" > "$work/tb.v"
awk -F, -v mode=expect -f "$here/reference.awk" "$table" > "$work/expected.txt"

# read_back DESIGN...: simulates the test bench with the design, into
# read.txt; $iverilog_flags are the compiler's options.
read_back() {
  iverilog $iverilog_flags -o "$work/sim" "$@" "$work/tb.v" > "$work/iverilog.log" 2>&1 ||
    { head -20 "$work/iverilog.log"; die "iverilog did not compile $1"; }
  vvp -n "$work/sim" | grep -v '^\$finish\|finish called' > "$work/read.txt"
}

if [ -z "$flow" ]; then
  iverilog_flags=-Wall
  read_back "$work/mc_rom.v"
  [ -s "$work/iverilog.log" ] && { cat "$work/iverilog.log"; die "iverilog warned"; }
  diff -u "$work/expected.txt" "$work/read.txt" > "$work/diff.txt" ||
    { head -40 "$work/diff.txt"; die "the ROM reads back other values than the table gives"; }
  yosys -q -p "read_verilog $work/mc_rom.v; hierarchy -check -top mc_rom; proc" \
    > "$work/yosys.log" 2>&1 || { cat "$work/yosys.log"; die "yosys did not elaborate mc_rom"; }
  grep -i 'warning\|error' "$work/yosys.log" && die "yosys reported problems"
  (cd "$work" && verilator --lint-only -Wall -Wno-WIDTH -Wno-DECLFILENAME --top-module mc_rom mc_rom.v) \
    > "$work/lint.log" 2>&1
  grep '^%Warning' "$work/lint.log" | grep -v "$expected_lint" && die "verilator reported more than expected"
  grep '^%Error' "$work/lint.log" | grep -v 'Exiting due to [0-9]* warning' && die "verilator reported errors"
  echo "PASS: $(wc -l < "$work/expected.txt") addresses read back for $(basename "$table")"
  finish
fi

if $planted; then
  # The first case item of the first field module gets its default's value.
  default=$(grep -m1 '^    default  ' "$work/mc_rom.v" | sed 's/.*_MC_//; s/;.*//')
  awk -v value="$default" '!done && /^    11.b[01]+ : / { sub(/_MC_[A-Za-z0-9_$]+;/, "_MC_" value ";"); done = 1 } { print }' \
    "$work/mc_rom.v" > "$work/planted.v"
  cmp -s "$work/mc_rom.v" "$work/planted.v" && die "nothing was planted"
  mv "$work/planted.v" "$work/mc_rom.v"
fi
yosys -q -p "read_verilog $work/mc_rom.v; $synth; write_verilog -noattr $work/netlist.v" \
  > "$work/yosys.log" 2>&1 || { tail -20 "$work/yosys.log"; die "yosys did not synthesize mc_rom"; }
iverilog_flags="-g2012 -DNO_ICE40_DEFAULT_ASSIGNMENTS"  # the cell models' own defaults stay out
read_back "$work/netlist.v" "${models[@]}"
if $planted; then
  cmp -s "$work/expected.txt" "$work/read.txt" &&
    die "a changed case item went unnoticed through $flow synthesis"
  echo "PASS: the changed case item was noticed after $flow synthesis"
  finish
fi
diff -u "$work/expected.txt" "$work/read.txt" > "$work/diff.txt" ||
  { head -40 "$work/diff.txt"; die "the $flow netlist reads back other values than the table gives"; }
echo "PASS: $(wc -l < "$work/expected.txt") addresses of the $flow netlist read back for $(basename "$table")"
finish
