#!/usr/bin/env bash
# fusesoc_generators.sh BUILD_DIR: the installed FuseSoC generators of the
# kit, called as FuseSoC calls a generator (the path of a gapi 1.0 file, in
# a working folder of its own): the control ROM is kelbro_verilog's ROM of
# the table (in VHDL with vhdl: true), with its codes file kept in the
# calling core's folder; the model is filled from the image; each generated
# core names its file in its language; a failing table fails the generator
# and leaves no ROM.
source "$(dirname "$0")/../lib.sh"
build=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$scratch"
python3 -c 'import yaml' 2> /dev/null || die "python3 with yaml (python3-yaml) is not installed"
cmake --install "$build" --prefix "$scratch/prefix" > install.log 2>&1 || die "cmake --install failed"
generators=$scratch/prefix/share/torvane-kit/fusesoc
[ -f "$generators/torvane_kit.core" ] || die "no torvane_kit.core in share/torvane-kit/fusesoc"
mkdir core rom model
cp "$repo/examples/microcode/mc_table.csv" "$repo/examples/microcode/mc_codes.vh" \
  "$repo/examples/microcode/mc_codes.vhd" "$repo/examples/flow/boot_rom.vhd" core/
head -c 1024 /dev/urandom > core/boot.bin
# gapi_file NAME PARAMETERS...: the file FuseSoC writes for a generator.
gapi_file() {
  local name=$1
  shift
  { echo "gapi: '1.0'"; echo "files_root: $scratch/core"; echo "vlnv: user:generated:$name:0"
    echo "parameters:"; for p in "$@"; do echo "  $p"; done; } > "$name.yml"
}
gapi_file rom "table: mc_table.csv" "codes: mc_codes.vh"
(cd rom && python3 "$generators/torvane_microcode_rom.py" ../rom.yml) || fail "the ROM generator failed"
(cd core && "$scratch/prefix/bin/kelbro_verilog" --codes mc_codes.vh mc_table.csv) > expected.v 2> /dev/null
cmp -s expected.v rom/mc_rom.v || fail "the generated ROM is not kelbro_verilog's ROM of the table"
cmp -s "$repo/examples/microcode/mc_codes.vh" core/mc_codes.vh || fail "the codes file changed"
grep -q '^name: user:generated:rom:0$' rom/generated.core && grep -q -- '- mc_rom.v$' rom/generated.core &&
  grep -q 'file_type: verilogSource' rom/generated.core || fail "the ROM's core: $(cat rom/generated.core)"

# vhdl: true gives the ROM in VHDL, named and typed so.
gapi_file vrom "table: mc_table.csv" "codes: mc_codes.vhd" "vhdl: true"
(cd rom && python3 "$generators/torvane_microcode_rom.py" ../vrom.yml) || fail "the VHDL ROM generator failed"
(cd core && "$scratch/prefix/bin/kelbro_verilog" --vhdl --codes mc_codes.vhd mc_table.csv) > expected.vhd 2> /dev/null
cmp -s expected.vhd rom/mc_rom.vhd || fail "the generated VHDL ROM is not kelbro_verilog --vhdl's ROM"
grep -q -- '- mc_rom.vhd$' rom/generated.core && grep -q 'file_type: vhdlSource' rom/generated.core ||
  fail "the VHDL ROM's core: $(cat rom/generated.core)"

gapi_file model "image: boot.bin" "model: boot_rom.vhd"
(cd model && python3 "$generators/torvane_fill_rom.py" ../model.yml) || fail "the model generator failed"
grep -q 'when "0000000000" =>' model/boot_rom.vhd || fail "the generated model is not filled"
cmp -s "$repo/examples/flow/boot_rom.vhd" core/boot_rom.vhd || fail "the core's model was rewritten"
grep -q 'file_type: vhdlSource' model/generated.core || fail "the model's core: $(cat model/generated.core)"

# A table that fails (an opcode that is no two hex digits): the generator
# fails with kelbro_verilog's status, and no ROM is left.
sed 's/,\$A9,/,169,/' core/mc_table.csv > core/bad.csv
gapi_file bad "table: bad.csv" "output: bad_rom.v"
status=0
(cd rom && python3 "$generators/torvane_microcode_rom.py" ../bad.yml > ../bad.stdout 2>&1) || status=$?
[ "$status" = 1 ] && [ ! -e rom/bad_rom.v ] && [ ! -e rom/bad_rom.v.new ] ||
  fail "a bad table: status $status, $(ls rom)"
finish
