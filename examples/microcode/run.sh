#!/usr/bin/env bash
# Runs kelbro_verilog on the example microcode table: run.sh BUILD_DIR
# mc_table.csv holds ten 6502 instructions (LDA IMM, LDA Z-PAGE, STA ABS,
# JMP ABS, JSR, RTS, BNE, INX, NOP, BRK) with ten control fields; the Verilog
# it gives is committed beside it as mc_rom.v, and the codes of its values as
# mc_codes.vh and mc_codes.vhd, which datapath.v and datapath.vhd decode by
# name. The run writes its output into the build folder and says whether it
# still equals mc_rom.v, and whether the pinned codes stayed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program="$(cd "$1" && pwd)/microcode/kelbro_verilog"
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
echo "\$ kelbro_verilog --codes mc_codes.vh mc_table.csv > mc_rom.v"
cp "$here/mc_table.csv" "$here/mc_codes.vh" "$out/"
(cd "$out" && "$program" --codes mc_codes.vh mc_table.csv > mc_rom_codes.v)
cmp -s "$out/mc_rom_codes.v" "$here/mc_rom.v" && echo "(the same Verilog)"
grep -m 4 'ALU_OP_MC' "$out/mc_codes.vh"
if cmp -s "$out/mc_codes.vh" "$here/mc_codes.vh"; then
  echo "(mc_codes.vh kept as it was: every value keeps its code)"
else
  echo "(mc_codes.vh changed)"
fi
echo "\$ kelbro_verilog"
"$program" || echo "(exit status $?)"
