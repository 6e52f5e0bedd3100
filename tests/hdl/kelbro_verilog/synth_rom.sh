#!/usr/bin/env bash
# Synthesizes the Verilog that kelbro_verilog writes for a table and reads
# the netlist back:   synth_rom.sh KELBRO_VERILOG TABLE generic|ice40 [planted]
# Yosys synthesizes mc_rom (`synth`, or `synth_ice40` for iCE40 cells),
# writes the netlist as plain Verilog, and Icarus Verilog sweeps all 2048
# addresses of it (the iCE40 netlist with Yosys's models of its cells):
# every field must read what reference.awk derives from the table.
# With "planted", one case item of the generated file is changed first, and
# the read-back must notice it: the check of the checker.
set -u
program=$1
table=$2
flow=$3
planted=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in iverilog vvp yosys yosys-config; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

"$program" "$table" > "$work/mc_rom.v" 2> /dev/null || fail "kelbro_verilog exited with $?"
awk -F, -v mode=tb -f "$here/reference.awk" "$table" > "$work/tb.v"
awk -F, -v mode=expect -f "$here/reference.awk" "$table" > "$work/expected.txt"
if [ "$planted" = planted ]; then
  # The first case item of the first field module gets its default's value.
  default=$(grep -m1 '^    default  ' "$work/mc_rom.v" | sed 's/.*_MC_//; s/;.*//')
  awk -v value="$default" '!done && /^    11.b[01]+ : / { sub(/_MC_[A-Za-z0-9_$]+;/, "_MC_" value ";"); done = 1 } { print }' \
    "$work/mc_rom.v" > "$work/planted.v"
  cmp -s "$work/mc_rom.v" "$work/planted.v" && fail "nothing was planted"
  mv "$work/planted.v" "$work/mc_rom.v"
fi

case $flow in
  generic) synth="synth -top mc_rom"; models=() ;;
  ice40) synth="synth_ice40 -top mc_rom"; models=("$(yosys-config --datdir)/ice40/cells_sim.v") ;;
  *) fail "unknown flow $flow" ;;
esac
yosys -q -p "read_verilog $work/mc_rom.v; $synth; write_verilog -noattr $work/netlist.v" \
  > "$work/yosys.log" 2>&1 || { tail -20 "$work/yosys.log"; fail "yosys did not synthesize mc_rom"; }
iverilog -g2012 -DNO_ICE40_DEFAULT_ASSIGNMENTS -o "$work/sim" "$work/netlist.v" "$work/tb.v" "${models[@]}" > "$work/iverilog.log" 2>&1 ||
  { head -20 "$work/iverilog.log"; fail "iverilog did not compile the netlist"; }
vvp -n "$work/sim" | grep -v '^\$finish\|finish called' > "$work/read.txt"
if [ "$planted" = planted ]; then
  cmp -s "$work/expected.txt" "$work/read.txt" &&
    fail "a changed case item went unnoticed through $flow synthesis"
  echo "PASS: the changed case item was noticed after $flow synthesis"
  exit 0
fi
diff -u "$work/expected.txt" "$work/read.txt" > "$work/diff.txt" ||
  { head -40 "$work/diff.txt"; fail "the $flow netlist reads back other values than the table gives"; }
echo "PASS: $(wc -l < "$work/expected.txt") addresses of the $flow netlist read back for $(basename "$table")"
