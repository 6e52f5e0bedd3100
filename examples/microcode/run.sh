#!/usr/bin/env bash
# Runs kelbro_verilog on the example microcode table: run.sh BUILD_DIR
# mc_table.csv holds ten 6502 instructions (LDA IMM, LDA Z-PAGE, STA ABS,
# JMP ABS, JSR, RTS, BNE, INX, NOP, BRK) with ten control fields; the Verilog
# it gives is committed beside it as mc_rom.v. The run writes its output into
# the build folder and says whether it still equals mc_rom.v.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program="$1/microcode/kelbro_verilog"
out="$1/examples/microcode"
mkdir -p "$out"
echo "\$ kelbro_verilog mc_table.csv > mc_rom.v"
"$program" "$here/mc_table.csv" > "$out/mc_rom.v"
echo "wrote $out/mc_rom.v: $(wc -l < "$out/mc_rom.v") lines; its modules and summary:"
grep -E '^module|^//--,' "$out/mc_rom.v"
if cmp -s "$out/mc_rom.v" "$here/mc_rom.v"; then
  echo "(the same as examples/microcode/mc_rom.v)"
else
  echo "(differs from examples/microcode/mc_rom.v)"
fi
echo "\$ kelbro_verilog"
"$program" || echo "(exit status $?)"
