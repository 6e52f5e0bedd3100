#!/usr/bin/env bash
# options.sh KELBRO_VERILOG TRELM VISTAL CMAKELISTS: --help and --version as
# the only argument print the options or "<program> <version>" (the
# version of CMakeLists.txt) on standard output and exit 0; a file named
# --help is given as ./--help, since any other word that starts with -- is
# refused as an unknown option, and an option after the first file as
# misplaced. An option without its file, or without an input after it, is a
# usage failure. KIT_RUN_PREFIX, when set, is put before the
# programs (for example "wine").
source "$(dirname "$0")/../lib.sh"
kelbro=$(realpath "$1")
trelm=$(realpath "$2")
vistal=$(realpath "$3")
version=$(sed -n 's/^project(torvane_tools VERSION \([0-9.]*\) .*/\1/p' "$4")
[ -n "$version" ] || { echo "FAIL: no version in $4"; exit 1; }
cd "$scratch"
run_plain() { run "$@" | tr -d '\r'; }

declare -A usage=(
  [kelbro]=$'Usage:\n   kelbro [--vhdl] [--codes FILE [--locked | --prune]] [--notice FILE]
          [--testbench FILE] [--fatal-warnings] <infile>
  --vhdl          write the ROM as VHDL-93 in place of Verilog
  --codes FILE    also write the codes of every field\'s values to FILE
                  (.vh, .svh, .v: Verilog localparams; .vhd, .vhdl: a VHDL
                  package); the codes FILE lists stay from run to run
  --locked        read FILE only, and fail where the table would change it
  --prune         drop from FILE the values the table no longer uses
  --notice FILE   FILE\'s lines in place of the notice at the top
  --testbench FILE  also write a self-checking testbench of the ROM to FILE
                  (.v, .sv; .vhd, .vhdl with --vhdl)
  --fatal-warnings  fail, writing nothing, when the run gives a warning'
  [trelm]=$'Usage:\n    trelm  [--fatal-warnings] <rom file> <vhdl template>  [<vhdl output>]
  --fatal-warnings  fail, leaving the output as it was, when the run gives a warning'
  [vistal]=$'Usage:  vistal [options] <filename>...
  --csv   the report as comma-separated lines: opcode,mnemonic,mode,count,percent
  --counts          each line of the report also gives its count
  --by mnemonic|mode  the report grouped by mnemonic or by addressing mode
  --microcode ROM   each opcode\'s share of the cycles, from ROM\'s opcode
                    summary, and the instructions that never ran
  --baseline REPORT.csv --threshold P  the opcodes whose share moved by
                    more than P points from an earlier --csv report (status 2)
  --svg FILE        also a bar chart of the report, as SVG
  --fatal-warnings  fail, printing no report, when the log gives a warning'
)
declare -A name=([kelbro]=kelbro_verilog [trelm]=trelm [vistal]=vistal)
for tool in kelbro trelm vistal; do
  out=$(run_plain "${!tool}" --help 2> help.err); status=${PIPESTATUS[0]}
  [ "$status" = 0 ] && [ "$out" = "${usage[$tool]}" ] && [ ! -s help.err ] ||
    fail "$tool --help: status $status, printed '$out'"
  out=$(run_plain "${!tool}" --version 2> version.err)
  [ "$out" = "${name[$tool]} $version" ] && [ ! -s version.err ] ||
    fail "$tool --version: printed '$out', expected '${name[$tool]} $version'"
done

# A file named --help.
cp "$(dirname "$(realpath "$0")")/../../examples/microcode/mc_table.csv" ./--help
out=$(run_plain "$kelbro" ./--help | head -n 1)
[ "$out" = "//----------------------------------------------------------------------------" ] ||
  fail "kelbro_verilog ./--help: printed '$out'"
printf '\xA9\x00\x00\x00' > ./--version
out=$(run_plain "$vistal" ./--version | head -n 1)
[ "$out" = "LDA IMM      100.0000" ] || fail "vistal ./--version: printed '$out'"
# A word that starts with -- is an option, never a file: one that is no
# option of the program, or an option after the first file, is refused
# before anything is opened, and a model named after it stays as it was.
printf -- '--start_of_rom\n--end_of_rom\n' > t.vhd
cp t.vhd t.orig
printf '\xA9\x00\x00\x00' > a.log
printf '\x12\x34' > rom.bin
# tool | arguments | expected line
while IFS='|' read -r tool args expected; do
  read -ra argv <<< "$args"
  run_tool words run "${!tool}" "${argv[@]}"
  [ "$status" = 1 ] && [ "$(tr -d '\r' < words.stdout)" = "Error:  $expected" ] ||
    fail "$tool $args: status $status, printed '$(cat words.stdout)', expected 'Error:  $expected'"
  [ "$(tr -d '\r' < words.stderr)" = "${name[$tool]}: error: $expected" ] ||
    fail "$tool $args: said '$(cat words.stderr)'"
  same_file "$tool $args" t.orig t.vhd
done << EOF_ROWS
trelm|--fatal-warning rom.bin t.vhd|unknown option '--fatal-warning'; a file of that name is ./--fatal-warning.
trelm|rom.bin t.vhd --fatal-warnings|option '--fatal-warnings' comes after the files; options come first.
trelm|rom.bin --help t.vhd|option '--help' comes after the files; options come first.
kelbro|--help.csv|unknown option '--help.csv'; a file of that name is ./--help.csv.
kelbro|--|unknown option '--'; a file of that name is ./--.
kelbro|--help.csv --codes a.vh|unknown option '--help.csv'; a file of that name is ./--help.csv.
kelbro|t.csv --codes a.vh|option '--codes' comes after the files; options come first.
vistal|--csvx|unknown option '--csvx'; a file of that name is ./--csvx.
vistal|a.log --csv|option '--csv' comes after the files; options come first.
EOF_ROWS
# Named as ./--name, such a file is a file; an option's own file may have
# any name.
cp ./--help ./--help.csv
out=$(run_plain "$kelbro" ./--help.csv | head -n 1)
[ "$out" = "//----------------------------------------------------------------------------" ] ||
  fail "kelbro_verilog ./--help.csv: printed '$out'"
printf 'A notice of its own\n' > ./--n.txt
run_plain "$kelbro" --notice --n.txt ./--help | grep -qx '//--  A notice of its own' ||
  fail "kelbro_verilog --notice --n.txt: the notice is not in the Verilog"
out=$(run_plain "$trelm" --version t.vhd o.vhd 2> /dev/null)
[ "$out" = $'Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]' ] ||
  fail "trelm --version t.vhd o.vhd: printed '$out'"

# Options come before the input, each once, each with its file.
kelbro_usage=$'Usage:\n   kelbro <infile>'
while IFS='|' read -r tool args; do
  read -ra argv <<< "$args"
  run_tool usage run "${!tool}" "${argv[@]}"
  [ "$status" = 1 ] && [ "$(tr -d '\r' < usage.stdout)" = "$([ $tool = kelbro ] && echo "$kelbro_usage" || echo 'Usage:  vistal <filename>')" ] ||
    fail "$tool $args: status $status, printed '$(cat usage.stdout)' and '$(cat usage.stderr)', expected the usage text"
done << EOF_ROWS
kelbro|--codes
kelbro|--codes codes.vh
kelbro|--notice notice.txt
kelbro|--codes a.vh --codes b.vh t.csv
kelbro|--notice n.txt --codes a.vh --notice n.txt t.csv
kelbro|t.csv t.csv
kelbro|--help t.csv
kelbro|--fatal-warnings --fatal-warnings t.csv
kelbro|--fatal-warnings
kelbro|--locked t.csv
kelbro|--prune --notice n.txt t.csv
kelbro|--codes a.vh --locked --prune t.csv
kelbro|--locked --codes a.vh --locked t.csv
kelbro|--vhdl --vhdl t.csv
kelbro|--testbench
vistal|--csv
vistal|--by mnemonic --by mode a.log
vistal|--csv --microcode
vistal|--version a.log
vistal|--fatal-warnings --csv --fatal-warnings a.log
vistal|--csv --fatal-warnings
EOF_ROWS
finish
