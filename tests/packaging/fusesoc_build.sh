#!/usr/bin/env bash
# fusesoc_build.sh BUILD_DIR: FuseSoC itself, installed from the Python
# registry into a scratch virtual environment, builds a user's core that
# asks for its control ROM and its filled boot ROM model with the kit's
# generators: the ROM is read back by Icarus against the table, the model
# by GHDL against the image. Where the registry, Icarus or GHDL cannot be
# reached the test is skipped (status 77), never failed for that.
source "$(dirname "$0")/../lib.sh"
build=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
skip() { echo "SKIP: $*"; exit 77; }
cd "$scratch"
for tool in iverilog vvp ghdl; do
  command -v "$tool" > /dev/null || skip "$tool is not installed"
done
python3 -m venv venv > venv.log 2>&1 || die "python3 -m venv failed: $(tail -1 venv.log)"
venv/bin/pip install --disable-pip-version-check --timeout 20 --retries 1 fusesoc > pip.log 2>&1 ||
  skip "fusesoc could not be installed from the Python registry: $(tail -1 pip.log)"
export PATH=$scratch/venv/bin:$PATH
cmake --install "$build" --prefix "$scratch/prefix" > install.log 2>&1 || die "cmake --install failed"

mkdir user
cp "$repo/examples/microcode/mc_table.csv" "$repo/examples/microcode/mc_codes.vh" \
  "$repo/examples/flow/boot_rom.vhd" "$repo/examples/flow/tb_boot_rom.vhd" \
  "$repo/examples/flow/tb_mc_rom.v" user/
head -c 1024 /dev/urandom > user/boot.bin
od -An -v -tx1 -w1 user/boot.bin > user/boot.hex
cat > user/demo.core <<'CORE'
CAPI=2:
name: user:demo:rom:0
filesets:
  rom_tb:
    files: [tb_mc_rom.v]
    file_type: verilogSource
    depend: [torvane:kit:generators]
  model_tb:
    files:
      - tb_boot_rom.vhd: {file_type: vhdlSource}
      - boot.hex: {file_type: user, copyto: fib.hex}
    depend: [torvane:kit:generators]
generate:
  control_rom:
    generator: torvane_microcode_rom
    parameters: {table: mc_table.csv, codes: mc_codes.vh}
  boot_model:
    generator: torvane_fill_rom
    parameters: {image: boot.bin, model: boot_rom.vhd}
targets:
  rom:
    default_tool: icarus
    filesets: [rom_tb]
    generate: [control_rom]
    tools: {icarus: {iverilog_options: [-g2012]}}
    toplevel: tb_mc_rom
  model:
    default_tool: ghdl
    filesets: [model_tb]
    generate: [boot_model]
    tools: {ghdl: {analyze_options: [--std=08]}}
    toplevel: tb_boot_rom
CORE

# run TARGET: FuseSoC builds and runs the target; its output is TARGET.log.
run() {
  (cd user && fusesoc --cores-root "$scratch/prefix/share/torvane-kit/fusesoc" --cores-root . \
    run --target "$1" user:demo:rom) > "$1.log" 2>&1
}
run rom || fail "fusesoc run --target rom: $(tail -5 rom.log)"
grep -q '^mc_rom: [0-9]* field values at 9 addresses read back as in the table' rom.log ||
  fail "the generated ROM did not read back: $(tail -5 rom.log)"
cmp -s "$repo/examples/microcode/mc_codes.vh" user/mc_codes.vh || fail "the codes file changed"
run model || fail "fusesoc run --target model: $(tail -5 model.log)"
grep -q '^boot_rom: 1024 words read back as in the image' model.log ||
  fail "the generated model did not read back: $(tail -5 model.log)"
cmp -s "$repo/examples/flow/boot_rom.vhd" user/boot_rom.vhd || fail "the core's model was rewritten"
finish
