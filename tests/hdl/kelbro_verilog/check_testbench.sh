#!/usr/bin/env bash
# Checks the VHDL ROM and the testbenches that kelbro_verilog writes for a
# table, with real tools:
#   check_testbench.sh KELBRO_VERILOG TABLE [rom|synth_verilog [NETLIST]|synth_vhdl]
# rom (the default): the VHDL ROM analyses and elaborates in GHDL under
# --std=93c and --std=08, with and without a codes package; its testbench
# passes under both, and the Verilog testbench passes on the Verilog ROM in
# Icarus and in Verilator; the VHDL ROM reads back, at all 2048 addresses,
# what reference.awk derives from the table, as the Verilog ROM does; one
# case item changed by hand in either ROM makes its testbench fail (Icarus,
# Verilator, GHDL), and every item set to its field's default makes both
# print their first 10 mismatches and the same count.
# synth_verilog: the Verilog testbench passes on Yosys's netlist of the
# Verilog ROM (NETLIST, where a step before made it: a large table's
# synthesis takes most of the time a test may take); synth_vhdl: the VHDL testbench on the netlist that GHDL's
# synthesis writes of the VHDL ROM.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../lib.sh"
program=$(realpath "$1")
table=$(realpath "$2")
mode=${3:-rom}
netlist=${4:+$(realpath "$4")}
for tool in iverilog vvp ghdl yosys verilator; do
  command -v "$tool" > /dev/null || die "$tool is not installed"
done
cd "$scratch"
passed_line='^mc_rom: 2048 addresses checked, 0 mismatches$'

# ghdl_run STD LOG FILE...: analyses the files in a library of their own
# and runs the last file's entity (tb_mc_rom, or the read-back's tb).
ghdl_run() {
  local std=$1 log=$2 top
  shift 2
  top=$(grep -m1 -o '^entity [a-z_]* is' "${@: -1}" | cut -d' ' -f2)
  rm -rf "lib_$std" && mkdir "lib_$std"
  ghdl -a --std="$std" --workdir="lib_$std" "$@" > "$log" 2>&1 &&
    ghdl -e --std="$std" --workdir="lib_$std" "$top" >> "$log" 2>&1 &&
    ghdl -r --std="$std" --workdir="lib_$std" "$top" >> "$log" 2>&1
}

# expect_pass LOG WHAT: the testbench's log ends in its line of no mismatch.
expect_pass() {
  grep -q "$passed_line" "$1" || { tail -5 "$1"; fail "$2: the testbench did not pass"; return; }
  pass
}

# plant ROM: the first case item of the first field that does not hold the
# field's default gets the default's value, into planted.<suffix>.
plant() {
  local rom=$1 default
  default=$(grep -m1 -E '^    default  |^      when others ' "$rom" | sed 's/.*_MC_//; s/;.*//')
  awk -v value="$default" '
    !done && /^    11.b[01]+ : |^      when "[01]+" => / && $0 !~ ("_MC_" value ";") {
      sub(/_MC_[A-Za-z0-9_$]+;/, "_MC_" value ";"); done = 1 }
    { print }' "$rom" > "planted.${rom##*.}"
  cmp -s "$rom" "planted.${rom##*.}" && die "nothing was planted in $rom"
}

# plant_defaults ROM: every case item gets its field's default, into
# defaults.<suffix>.
plant_defaults() {
  awk 'function field(line) { match(line, /[A-Za-z0-9_$]+ <= /); return substr(line, RSTART, RLENGTH - 4) }
       function value(line) { sub(/.*_MC_/, "", line); sub(/;.*/, "", line); return line }
       NR == FNR { if (/^    default  |^      when others /) fallback[field($0)] = value($0); next }
       /^    11.b[01]+ : |^      when "[01]+" => / { f = field($0); sub(/_MC_[A-Za-z0-9_$]+;/, "_MC_" fallback[f] ";") }
       { print }' "$1" "$1" > "defaults.${1##*.}"
}

# count_of LOG: N of its line "mc_rom: 2048 addresses checked, N mismatches".
count_of() { sed -n 's/^mc_rom: 2048 addresses checked, \([0-9]*\) mismatch.*/\1/p' "$1"; }

# expect_one_mismatch LOG STATUS WHAT: the testbench failed on the planted item.
expect_one_mismatch() {
  if [ "$2" != 0 ] && grep -q '^mismatch: address 0x[0-9A-F]\{3\} (opcode \$[0-9A-F]\{2\}, step [0-7]) ' "$1" &&
    grep -q '^mc_rom: 2048 addresses checked, 1 mismatch$' "$1"; then
    pass
  else
    tail -5 "$1"
    fail "$3: a changed case item went unnoticed (status $2)"
  fi
}

"$program" --testbench tb.v "$table" > mc_rom.v 2> /dev/null || die "kelbro_verilog exited with $?"
"$program" --vhdl --testbench tb.vhd "$table" > mc_rom.vhd 2> /dev/null || die "kelbro_verilog --vhdl exited with $?"

case $mode in
  rom)
    "$program" --vhdl --codes mc_codes.vhd "$table" > mc_rom_codes.vhd 2> /dev/null ||
      die "kelbro_verilog --vhdl --codes exited with $?"
    for std in 93c 08; do
      ghdl_run "$std" "ghdl_$std.log" mc_rom.vhd tb.vhd
      expect_pass "ghdl_$std.log" "GHDL --std=$std"
      ghdl_run "$std" "ghdl_codes_$std.log" mc_codes.vhd mc_rom_codes.vhd tb.vhd
      expect_pass "ghdl_codes_$std.log" "GHDL --std=$std with the codes package"
    done
    iverilog -g2012 -o tb.vvp mc_rom.v tb.v > iverilog.log 2>&1 || die "iverilog: $(head -5 iverilog.log)"
    vvp -n tb.vvp > icarus.log 2>&1
    expect_pass icarus.log Icarus
    verilator --binary -Wno-WIDTH -Wno-CASEOVERLAP --top-module tb_mc_rom -o tb mc_rom.v tb.v \
      > verilator.log 2>&1 || die "verilator: $(grep -m5 '%' verilator.log)"
    obj_dir/tb > verilated.log 2>&1
    expect_pass verilated.log Verilator

    # The VHDL ROM and the Verilog ROM read back what the table gives.
    awk -F, -v mode=expect -f "$here/reference.awk" "$table" > expected.txt
    awk -F, -v mode=tb -f "$here/reference.awk" "$table" > read_back.v
    awk -F, -v mode=vhdl_tb -f "$here/reference.awk" "$table" > read_back.vhd
    iverilog -o read_back.vvp mc_rom.v read_back.v && vvp -n read_back.vvp | grep -v 'finish' > read_verilog.txt
    ghdl_run 93c read_vhdl.log mc_rom.vhd read_back.vhd
    grep -v '^ghdl\|simulation' read_vhdl.log > read_vhdl.txt
    cmp -s expected.txt read_verilog.txt || fail "the Verilog ROM reads back other values than the table gives"
    cmp -s read_verilog.txt read_vhdl.txt || fail "the VHDL ROM reads back other values than the Verilog ROM"
    [ "$(wc -l < read_vhdl.txt)" = 2048 ] || fail "the VHDL read-back has $(wc -l < read_vhdl.txt) addresses"

    status=0
    plant mc_rom.v
    iverilog -g2012 -o planted.vvp planted.v tb.v && { vvp -n planted.vvp > planted_v.log 2>&1 || status=$?; }
    expect_one_mismatch planted_v.log "$status" "the Verilog testbench"
    status=0
    verilator --binary -Wno-WIDTH -Wno-CASEOVERLAP --top-module tb_mc_rom -o planted planted.v tb.v \
      > verilator.log 2>&1 || die "verilator: $(grep -m5 '%' verilator.log)"
    bash -c 'obj_dir/planted; exit $?' > planted_verilated.log 2>&1 || status=$?  # its abort said in the log
    expect_one_mismatch planted_verilated.log "$status" "the Verilog testbench in Verilator"
    status=0
    plant mc_rom.vhd
    ghdl_run 93c planted_vhd.log planted.vhd tb.vhd || status=$?
    expect_one_mismatch planted_vhd.log "$status" "the VHDL testbench"

    plant_defaults mc_rom.v
    plant_defaults mc_rom.vhd
    iverilog -g2012 -o defaults.vvp defaults.v tb.v && vvp -n defaults.vvp > defaults_v.log 2>&1
    ghdl_run 93c defaults_vhd.log defaults.vhd tb.vhd
    for log in defaults_v.log defaults_vhd.log; do
      shown=$(grep -c '^mismatch: ' "$log")
      [ "$shown" = 10 ] && [ "$(count_of "$log")" -gt 10 ] ||
        fail "$log: $shown mismatches shown, $(count_of "$log") counted"
    done
    [ "$(count_of defaults_v.log)" = "$(count_of defaults_vhd.log)" ] ||
      fail "the testbenches count $(count_of defaults_v.log) and $(count_of defaults_vhd.log) mismatches"
    ;;
  synth_verilog)
    if [ -z "$netlist" ]; then
      netlist=netlist.v
      yosys -q -p "read_verilog mc_rom.v; synth -top mc_rom; write_verilog -noattr $netlist" \
        > yosys.log 2>&1 || die "yosys: $(tail -5 yosys.log)"
    fi
    iverilog -g2012 -o netlist.vvp "$netlist" tb.v > iverilog.log 2>&1 || die "iverilog: $(head -5 iverilog.log)"
    vvp -n netlist.vvp > netlist.log 2>&1
    expect_pass netlist.log "Icarus on the Yosys netlist"
    ;;
  synth_vhdl)
    mkdir lib_synth
    ghdl -a --std=08 --workdir=lib_synth mc_rom.vhd > synth.log 2>&1 &&
      ghdl --synth --std=08 --workdir=lib_synth --out=vhdl mc_rom > netlist.vhd 2>> synth.log ||
      die "ghdl --synth: $(tail -5 synth.log)"
    ghdl_run 08 netlist.log netlist.vhd tb.vhd
    expect_pass netlist.log "GHDL on its synthesized netlist"
    ;;
  *) die "unknown mode $mode" ;;
esac
[ "$mode" = rom ] && echo "every item at its default: $(count_of defaults_v.log) mismatches"
finish "$(basename "$table") $mode"
