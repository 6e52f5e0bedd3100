#!/usr/bin/env bash
# cmake_package.sh BUILD_DIR: the kit installed into a prefix of its own is a
# CMake package: a project (consumer/) finds it with find_package(TorvaneKit
# 1.6 REQUIRED), builds its ROMs, builds nothing the second time, rebuilds
# the control ROM after an edit of the table and after a hand edit of a
# code, which the ROM then follows; VHDL gives the VHDL ROM of the table.
source "$(dirname "$0")/../lib.sh"
build=$(realpath "$1")
consumer=$(cd "$(dirname "$0")/consumer" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" > install.log 2>&1 || die "cmake --install failed: $(tail -3 install.log)"
[ -f prefix/lib/cmake/TorvaneKit/TorvaneKitConfig.cmake ] &&
  [ -f prefix/lib/cmake/TorvaneKit/TorvaneKitConfigVersion.cmake ] ||
  die "no TorvaneKitConfig.cmake and version file in lib/cmake/TorvaneKit"
mkdir project
cp "$consumer/CMakeLists.txt" "$repo/examples/microcode/mc_table.csv" "$repo/examples/microcode/mc_codes.vh" \
  "$repo/examples/flow/boot_rom.vhd" project/
head -c 1024 /dev/urandom > project/boot.bin
configure() { cmake -S project -B out -DCMAKE_PREFIX_PATH="$scratch/prefix" "$@" > configure.log 2>&1; }
build() { cmake --build out > build.log 2>&1; }
stamp() { stat -c %Y.%y out/mc_rom.v out/boot_rom_filled.vhd; }
configure || die "the consumer does not configure: $(tail -5 configure.log)"
build || die "the consumer does not build: $(tail -5 build.log)"
(cd project && "$scratch/prefix/bin/kelbro_verilog" --codes mc_codes.vh mc_table.csv) > expected.v 2> /dev/null
cmp -s expected.v out/mc_rom.v || fail "the ROM is not kelbro_verilog's ROM of the table"
grep -q 'when "0000000000" =>' out/boot_rom_filled.vhd || fail "the boot ROM model was not filled"
before=$(stamp)
sleep 1
build || fail "the second build failed"
[ "$(stamp)" = "$before" ] || fail "the second build built again"

# An edit of the table: INX's ALU operation gets a value of its own.
sleep 1
sed -i '/^,,,,,,,,,,,,,1,INC,,LOAD/s/,INC,/,INCX,/' project/mc_table.csv
grep -q INCX project/mc_table.csv || die "the table edit did not take"
build || fail "the build after a table edit failed: $(tail -3 build.log)"
grep -q 'ALU_OP_MC_INCX' out/mc_rom.v || fail "the ROM did not follow the table"

# A hand edit of the codes file: PASS_B and ADD swap their codes.
sleep 1
sed -i "s/ ALU_OP_MC_PASS_B = \([0-9]\)'d1;/ ALU_OP_MC_PASS_B = \1'd2;/
        s/ ALU_OP_MC_ADD = \([0-9]\)'d2;/ ALU_OP_MC_ADD = \1'd1;/" project/mc_codes.vh
grep -q "ALU_OP_MC_PASS_B = [0-9]'d2;" project/mc_codes.vh || die "the codes edit did not take"
build || fail "the build after a codes edit failed: $(tail -3 build.log)"
grep -Eq "^parameter ALU_OP_MC_PASS_B +=  *8'h02;" out/mc_rom.v ||
  fail "the ROM did not follow the hand edit: $(grep 'ALU_OP_MC_PASS_B *=' out/mc_rom.v)"

# VHDL: the same table's ROM in VHDL, its codes a VHDL package.
cp "$repo/examples/microcode/mc_codes.vhd" project/
configure -DWANT_VHDL=ON || fail "VHDL does not configure: $(tail -5 configure.log)"
build || fail "the build with VHDL failed: $(tail -3 build.log)"
(cd project && "$scratch/prefix/bin/kelbro_verilog" --vhdl --codes mc_codes.vhd mc_table.csv) > expected.vhd 2> /dev/null
cmp -s expected.vhd out/mc_rom.vhd || fail "the VHDL ROM is not kelbro_verilog --vhdl's ROM of the table"
finish
