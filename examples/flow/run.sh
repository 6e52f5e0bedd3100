#!/usr/bin/env bash
# The example design flow, end to end: run.sh BUILD_DIR
#
# BUILD_DIR is the kit's build folder, or a folder that holds the three
# programs themselves (such as an installed bin/). Everything the flow makes
# goes to BUILD_DIR/flow/ (or to FLOW_OUT when set).
#
#  1. ca65 and ld65 assemble fib.s, a small 6502 program, into a 1 KiB ROM image.
#  2. trelm fills the VHDL ROM entity boot_rom.vhd with that image, and GHDL
#     simulates it: every address must read back the image's byte.
#  3. kelbro_verilog turns the example microcode table into mc_rom, and Icarus
#     Verilog simulates it against values taken from the table.
#  4. trace6502 runs the program and writes its execution log, and vistal
#     reports how often each opcode was executed and, with the control ROM,
#     where its cycles went and which instructions of the microcode it ran.
#  5. examples/microcode/Makefile rebuilds the control ROM as a makefile
#     should: a second make does nothing, a code edited by hand in the codes
#     file rebuilds the ROM, which Icarus then reads back through the codes'
#     constants, a touched table rebuilds it, and `make check` passes.
# Any failure stops the flow with a non-zero exit status.
set -euo pipefail
[ $# -eq 1 ] || { echo "Usage:  examples/flow/run.sh <build folder>"; exit 1; }
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=${FLOW_OUT:-$build/flow}

for need in ca65 ld65 ghdl iverilog vvp g++ od make; do
  command -v "$need" > /dev/null || { echo "Error:  $need is not installed."; exit 1; }
done

program_path() {
  local tool=$1 folder=$2
  for candidate in "$build/$tool" "$build/$folder/$tool"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "Error:  $tool is not in $build or $build/$folder." >&2
  exit 1
}
kelbro_verilog=$(program_path kelbro_verilog microcode)
trelm=$(program_path trelm romfill)
vistal=$(program_path vistal opstats)

# Shows a command the way a user would type it in the flow folder, then runs it.
show() { echo "\$ $*"; }

rm -rf "$out"
mkdir -p "$out"
cp "$here"/{fib.s,rom.cfg,boot_rom.vhd,tb_boot_rom.vhd,tb_mc_rom.v,tb_codes.v} "$out/"
cp "$repo/examples/microcode/mc_table.csv" "$out/"
cd "$out"

echo "== 1. Assemble the boot ROM"
show ca65 -o fib.o fib.s; ca65 -o fib.o fib.s
show ld65 -C rom.cfg -o fib.bin fib.o; ld65 -C rom.cfg -o fib.bin fib.o
echo "fib.bin: $(wc -c < fib.bin) bytes"

echo "== 2. Fill the VHDL ROM entity and simulate it"
show trelm fib.bin boot_rom.vhd; "$trelm" fib.bin boot_rom.vhd
echo "boot_rom.vhd: $(grep -c '^ *when "' boot_rom.vhd) when choices"
od -An -v -tx1 -w1 fib.bin > fib.hex
show ghdl -a --std=08 boot_rom.vhd tb_boot_rom.vhd; ghdl -a --std=08 boot_rom.vhd tb_boot_rom.vhd
show ghdl -e --std=08 tb_boot_rom; ghdl -e --std=08 tb_boot_rom
show ghdl -r --std=08 tb_boot_rom; ghdl -r --std=08 tb_boot_rom

echo "== 3. Generate the microcode ROM and simulate it"
show "kelbro_verilog mc_table.csv > mc_rom.v"; "$kelbro_verilog" mc_table.csv > mc_rom.v
echo "mc_rom.v: $(grep -c '^module ' mc_rom.v) modules"
show iverilog -g2012 -o tb_mc_rom.vvp mc_rom.v tb_mc_rom.v
iverilog -g2012 -o tb_mc_rom.vvp mc_rom.v tb_mc_rom.v
show vvp -n tb_mc_rom.vvp; vvp -n tb_mc_rom.vvp

echo "== 4. Trace the program and count its opcodes"
g++ -std=c++20 -O2 -o trace6502 "$here/trace6502.cc"
show trace6502 fib.bin fib.log; ./trace6502 fib.bin fib.log | tee trace.txt
# 1 + 1 + 2 + ... + 144 = 376: the program ran as written.
grep -q "= 376\$" trace.txt || { echo "Error:  the program did not leave 376 at \$0300."; exit 1; }
show "vistal fib.log > opcodes.txt"; "$vistal" fib.log > opcodes.txt
grep -v -- ' ---$' opcodes.txt
executed=$(od -An -v -tx1 -w4 fib.log | awk '{print $1}' | sort -u | wc -l)
reported=$(grep -vc -- ' ---$' opcodes.txt)
[ "$executed" = "$reported" ] ||
  { echo "Error:  the log holds $executed opcodes, vistal reports $reported."; exit 1; }
echo "(and $(grep -c -- ' ---$' opcodes.txt) named opcodes that never ran, each with ---)"
show "vistal --microcode mc_rom.v fib.log > cycles.txt"
"$vistal" --microcode mc_rom.v fib.log > cycles.txt 2> /dev/null
head -3 cycles.txt
sed -n '/^coverage: /,$p' cycles.txt
grep -qx 'coverage: 8 of 10 instructions ran' cycles.txt ||
  { echo "Error:  the program's coverage of the microcode is not 8 of 10."; exit 1; }

echo "== 5. Rebuild the control ROM with make"
mkdir make
cp "$repo/examples/microcode"/{Makefile,mc_table.csv,mc_codes.vh,mc_codes.vhd} tb_codes.v make/
cd make
build_rom() { show make -j8; make -j8 --no-print-directory KELBRO_VERILOG="$kelbro_verilog"; }
up_to_date() { make -q KELBRO_VERILOG="$kelbro_verilog" all; }
build_rom
show make -j8; up_to_date || { echo "Error:  a second make would build mc_rom.v again."; exit 1; }
echo "(nothing to do)"
# A hand edit of the codes file: PASS_B and ADD swap their codes.
show "edit mc_codes.vh: ALU_OP_MC_PASS_B = 2'd2, ALU_OP_MC_ADD = 2'd1"
sed -i "s/^localparam \[1:0\] ALU_OP_MC_PASS_B = 2'd1;/localparam [1:0] ALU_OP_MC_PASS_B = 2'd2;/
        s/^localparam \[1:0\] ALU_OP_MC_ADD = 2'd2;/localparam [1:0] ALU_OP_MC_ADD = 2'd1;/" mc_codes.vh
grep -q "ALU_OP_MC_PASS_B = 2'd2;" mc_codes.vh || { echo "Error:  the edit did not take."; exit 1; }
up_to_date && { echo "Error:  make would not rebuild mc_rom.v after the edit."; exit 1; }
build_rom
show iverilog -g2012 -o tb_codes.vvp mc_rom.v tb_codes.v
iverilog -g2012 -o tb_codes.vvp mc_rom.v tb_codes.v
show vvp -n tb_codes.vvp; vvp -n tb_codes.vvp
show touch mc_table.csv; touch mc_table.csv
up_to_date && { echo "Error:  make would not rebuild mc_rom.v after the table changed."; exit 1; }
build_rom
show make test; make --no-print-directory KELBRO_VERILOG="$kelbro_verilog" test
show make check; make --no-print-directory KELBRO_VERILOG="$kelbro_verilog" check
echo "== Flow complete"
