#!/usr/bin/env bash
# The codes file in HDL: check_codes.sh KELBRO_VERILOG EXAMPLES_MICROCODE
# - The example datapath (datapath.v, Verilog) includes mc_codes.vh, decodes
#   mc_rom's outputs by name and runs LDA #$42 and INX; its VHDL ALU
#   (datapath.vhd) does the same through the package mc_codes.vhd.
# - The committed codes files are what kelbro_verilog writes for the sheet.
# - A sheet with its instructions in another order gives mc_rom the same
#   behaviour by value name (every field at all 2048 addresses, read through
#   the constants), and neither codes file changes, not even its time stamp;
#   without --codes the same reorder moves codes.
# - A typo (INK for INC) adds one code, moves none, and changes the ROM only
#   where the typo is.
# - The HDL notes of the README: Verilator's -Wall with -Wno-WIDTH
#   -Wno-DECLFILENAME passes the generated file; a test bench with a
#   `timescale needs iverilog's -Wno-timescale and Verilator's
#   -Wno-TIMESCALEMOD, and with them is clean.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../lib.sh"
kelbro=$(realpath "$1")
examples=$(realpath "$2")
for tool in iverilog vvp ghdl verilator; do
  command -v "$tool" > /dev/null || die "$tool is not installed"
done
cd "$scratch"
cp "$examples"/mc_table.csv sheet.csv
cp "$examples"/datapath.v "$examples"/datapath.vhd .
cp "$examples"/mc_codes.vh committed.vh
cp "$examples"/mc_codes.vhd committed.vhd

# generate SHEET NAME: the ROM of SHEET, run as mc_table.csv (the name the
# codes files' heading gives), in NAME.v, with both codes files in codes/.
generate() {
  cp "$1" mc_table.csv
  "$kelbro" --codes codes/mc_codes.vh mc_table.csv > "$2.v" 2> "$2.warnings" || die "kelbro_verilog --codes .vh $1"
  "$kelbro" --codes codes/mc_codes.vhd mc_table.csv > "$2.vhd.v" 2>> "$2.warnings" ||
    die "kelbro_verilog --codes .vhd $1"
  cmp -s "$2.v" "$2.vhd.v" || die "$1: the ROM differs between the two codes files"
}

# names_of ROM: every field of the ROM at all 2048 addresses, by the names
# of codes/mc_codes.vh, as a Verilog simulation reads them back.
names_of() {
  awk -f - codes/mc_codes.vh > names_tb.v << 'EOF_AWK'
/^localparam/ {
  line = $0
  sub(/^localparam +(\[[0-9]+:0\] +)?/, "", line)
  constant = line; sub(/ .*/, "", constant)
  range = ""
  if (match($0, /\[[0-9]+:0\]/)) range = substr($0, RSTART, RLENGTH) " "
  field = constant; sub(/_MC_.*/, "", field)  # the example's field names hold no _MC_
  if (!(field in seen)) { seen[field] = 1; order[fields++] = field; width[field] = range }
  names[field] = names[field] " " constant
}
END {
  print "module names_tb;"
  print "`include \"mc_codes.vh\""
  print "  reg [7:0] opcode;"
  print "  reg [2:0] step;"
  ports = ""
  for (i = 0; i < fields; i++) { printf "  wire %s%s;\n", width[order[i]], order[i]; ports = ports ", " order[i] }
  print "  integer a;"
  print "  mc_rom rom (opcode, step" ports ");"
  print "  initial begin"
  print "    for (a = 0; a < 2048; a = a + 1) begin"
  print "      #1 {opcode, step} = a;"
  print "      #1 $write(\"%0d\", a);"
  for (i = 0; i < fields; i++) {
    f = order[i]; n = split(names[f], list, " ")
    printf "      "
    for (k = 1; k <= n; k++) { v = list[k]; sub(/^.*_MC_/, "", v); printf "if (%s == %s) $write(\" %s\"); else ", f, list[k], v }
    print "$write(\" ?\");"
  }
  print "      $write(\"\\n\");"
  print "    end"
  print "    $finish;"
  print "  end"
  print "endmodule"
}
EOF_AWK
  iverilog -Wall -I codes -o names.sim "$1" names_tb.v > iverilog.log 2>&1 ||
    { cat iverilog.log; die "iverilog did not compile the read-back of $1"; }
  vvp -n names.sim | grep -v '^\$finish\|finish called'
}

# --- The committed codes are the sheet's, and the datapath runs on them.
mkdir codes
generate sheet.csv plain_first  # codes/ is new: written from the sheet
cmp -s codes/mc_codes.vh committed.vh || die "examples/microcode/mc_codes.vh is not what kelbro_verilog writes"
cmp -s codes/mc_codes.vhd committed.vhd || die "examples/microcode/mc_codes.vhd is not what kelbro_verilog writes"
[ ! -s plain_first.warnings ] || die "a new codes file gave warnings: $(cat plain_first.warnings)"
cat > datapath_tb.v << 'EOF'
module datapath_tb;
  reg clk = 0;
  reg [7:0] opcode, operand;
  reg [2:0] step;
  wire [7:0] a, x;
  integer s;
  datapath dp (clk, opcode, step, operand, a, x);
  task run(input [7:0] op, input integer steps);
    for (s = 0; s < steps; s = s + 1) begin
      opcode = op; step = s; #1 clk = 1; #1 clk = 0;
    end
  endtask
  initial begin
    operand = 8'h42;
    run(8'hA9, 2);  // LDA #$42
    run(8'hE8, 2);  // INX
    run(8'hE8, 2);
    $display("a=%h x=%h", a, x);
    $finish;
  end
endmodule
EOF
iverilog -Wall -I codes -o datapath.sim plain_first.v datapath.v datapath_tb.v > dp.log 2>&1 ||
  { cat dp.log; die "iverilog did not compile the datapath"; }
[ -s dp.log ] && { cat dp.log; die "iverilog warned about the datapath"; }
result=$(vvp -n datapath.sim | grep '^a=')
[ "$result" = "a=42 x=02" ] || die "the Verilog datapath ran LDA #\$42, INX, INX to '$result'"

cat > datapath_tb.vhd << 'EOF'
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.mc_codes.all;

entity datapath_tb is
end entity datapath_tb;

architecture test of datapath_tb is
  signal alu_op : std_logic_vector(1 downto 0);
  signal result : unsigned(7 downto 0);
  constant a : unsigned(7 downto 0) := x"10";
  constant x : unsigned(7 downto 0) := x"05";
  constant operand : unsigned(7 downto 0) := x"42";
begin
  alu : entity work.datapath_alu port map (alu_op, a, x, operand, result);
  process
  begin
    alu_op <= ALU_OP_MC_PASS_B; wait for 1 ns;
    assert result = x"42" report "PASS_B gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_ADD; wait for 1 ns;
    assert result = x"52" report "ADD gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_INC; wait for 1 ns;
    assert result = x"06" report "INC gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_NOP; wait for 1 ns;
    assert result = x"10" report "NOP gave " & integer'image(to_integer(result)) severity failure;
    report "datapath_alu decodes by name";
    wait;
  end process;
end architecture test;
EOF
ghdl -a --std=93c codes/mc_codes.vhd datapath.vhd > ghdl.log 2>&1 &&
  ghdl -a --std=93c datapath_tb.vhd >> ghdl.log 2>&1 && ghdl -e --std=93c datapath_tb >> ghdl.log 2>&1 ||
  { cat ghdl.log; die "ghdl did not build the VHDL datapath with the package"; }
ghdl -r --std=93c datapath_tb > ghdl_run.log 2>&1 || { cat ghdl_run.log; die "the VHDL datapath failed"; }
grep -q "decodes by name" ghdl_run.log || die "the VHDL test bench did not run: $(cat ghdl_run.log)"

# --- Whole instructions in another order: the same ROM by name, the same files.
names_of plain_first.v > names_first.txt
[ "$(grep -c ' ?' names_first.txt)" = 0 ] || die "a field reads a code that no name has"
# The instructions in reverse order; the header, the defaults and the END
# row with the notes after it stay where they are.
awk 'NR <= 2 { print; next }
     toupper($0) ~ /^END(,|$)/ { ended = 1 }
     ended { tail = tail $0 "\n"; next }
     /^[^,]/ { groups++ }
     { text[groups] = text[groups] $0 "\n" }
     END { for (g = groups; g >= 1; g--) printf "%s", text[g]; printf "%s", tail }' sheet.csv > reordered.csv
cmp -s sheet.csv reordered.csv && die "the reorder changed nothing"
touch -d '2000-01-01' codes/mc_codes.vh codes/mc_codes.vhd
before_vh=$(stat -c %Y codes/mc_codes.vh); before_vhd=$(stat -c %Y codes/mc_codes.vhd)
generate reordered.csv plain_reordered
[ "$(stat -c %Y codes/mc_codes.vh)" = "$before_vh" ] && [ "$(stat -c %Y codes/mc_codes.vhd)" = "$before_vhd" ] ||
  die "a run that changed no code wrote a codes file anew"
cmp -s codes/mc_codes.vh committed.vh && cmp -s codes/mc_codes.vhd committed.vhd || die "the reorder changed a codes file"
[ ! -s plain_reordered.warnings ] || die "the reorder gave warnings: $(cat plain_reordered.warnings)"
names_of plain_reordered.v > names_reordered.txt
diff -u names_first.txt names_reordered.txt > names.diff || { head -20 names.diff; die "the reordered sheet's ROM reads other names"; }
"$kelbro" reordered.csv 2> /dev/null | grep '^parameter' > reordered_parameters.txt
"$kelbro" sheet.csv 2> /dev/null | grep '^parameter' > first_parameters.txt
cmp -s first_parameters.txt reordered_parameters.txt && die "without --codes the reorder moved no code: the check proves nothing"

# --- A typo adds one code and moves none.
awk -F, -v OFS=, '!done && $1 == "" && $14 == 1 && $15 == "INC" { $15 = "INK"; done = 1 } { print }' \
  sheet.csv > typo.csv
cmp -s sheet.csv typo.csv && die "the typo changed nothing"
generate typo.csv typo
# INX was the one instruction with ALU_OP INC: INC keeps its code, unused.
[ "$(cat typo.warnings)" = "mc_table.csv:31: note: value INK of field ALU_OP is new to 'codes/mc_codes.vh'; it gets code 4.
codes/mc_codes.vh:8: warning: value INC of field ALU_OP in 'codes/mc_codes.vh' is not used in the table.
mc_table.csv:31: note: value INK of field ALU_OP is new to 'codes/mc_codes.vhd'; it gets code 4.
codes/mc_codes.vhd:13: warning: value INC of field ALU_OP in 'codes/mc_codes.vhd' is not used in the table." ] ||
  die "the typo's warnings: $(cat typo.warnings)"
codes_of() { sed -n "s/^localparam \(\[[0-9]*:0\] \)\{0,1\}\([A-Z0-9_]*\) = [0-9]*'d\([0-9]*\);.*/\2 \3/p" "$1" | sort; }
codes_of committed.vh > codes_before.txt
codes_of codes/mc_codes.vh > codes_after.txt
[ "$(comm -23 codes_before.txt codes_after.txt)" = "" ] || die "the typo moved codes: $(comm -23 codes_before.txt codes_after.txt)"
[ "$(comm -13 codes_before.txt codes_after.txt)" = "ALU_OP_MC_INK 4" ] ||
  die "the typo added other codes: $(comm -13 codes_before.txt codes_after.txt)"
names_of typo.v > names_typo.txt
changed=$(diff names_first.txt names_typo.txt | grep -c '^>')
[ "$changed" = 1 ] && diff names_first.txt names_typo.txt | grep -q '^> 1857 INK ' ||
  die "the typo changed the ROM elsewhere: $(diff names_first.txt names_typo.txt | head -6)"

# --- The HDL notes: Verilator's -Wall needs exactly -Wno-WIDTH -Wno-DECLFILENAME.
verilator --lint-only -Wall -Wno-WIDTH -Wno-DECLFILENAME --top-module mc_rom plain_first.v > lint.log 2>&1 ||
  { cat lint.log; die "verilator -Wall -Wno-WIDTH -Wno-DECLFILENAME is not clean"; }
for flag in -Wno-WIDTH -Wno-DECLFILENAME; do
  others=$(echo -Wno-WIDTH -Wno-DECLFILENAME | sed "s/$flag//")
  verilator --lint-only -Wall $others --top-module mc_rom plain_first.v > lint.log 2>&1 &&
    die "verilator -Wall is clean without $flag: the README's note is out of date"
done
# A test bench with a `timescale, after the generated file without one.
{ echo '`timescale 1ns/1ps'; cat datapath_tb.v; } > timescale_tb.v
iverilog -Wall -I codes -o ts.sim plain_first.v datapath.v timescale_tb.v > ts.log 2>&1
grep -q 'have no timescale' ts.log || die "iverilog -Wall no longer warns of the missing \`timescale: $(cat ts.log)"
iverilog -Wall -Wno-timescale -I codes -o ts.sim plain_first.v datapath.v timescale_tb.v > ts.log 2>&1 ||
  { cat ts.log; die "iverilog -Wno-timescale failed"; }
[ -s ts.log ] && { cat ts.log; die "iverilog -Wall -Wno-timescale still warns"; }
# The read-back test bench connects every port (codes/ holds the typo's codes).
{ echo '`timescale 1ns/1ps'; cat names_tb.v; } > timescale_names_tb.v
lint_with_timescale() {
  verilator --lint-only --timing -Wall -Wno-WIDTH -Wno-DECLFILENAME "$@" -Icodes --top-module names_tb \
    typo.v timescale_names_tb.v > ts_lint.log 2>&1
}
lint_with_timescale && die "verilator takes a \`timescale in one file only without -Wno-TIMESCALEMOD: the note is out of date"
grep -v '^%Warning-TIMESCALEMOD\|^%Error: Exiting due to' ts_lint.log | grep -q '^%' &&
  { cat ts_lint.log; die "verilator failed for another reason than TIMESCALEMOD"; }
lint_with_timescale -Wno-TIMESCALEMOD || { cat ts_lint.log; die "verilator -Wno-TIMESCALEMOD is not clean"; }
finish
