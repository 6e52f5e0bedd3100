# A reference model of the microcode ROM for plain tables (no quoted cells):
# prints the testbench that sweeps mc_rom (mode=tb, Verilog; mode=vhdl_tb,
# VHDL) or, for every address, the code each field should read
# (mode=expect): the first row in table order that sets the field at that
# address, otherwise the default.
#   awk -F, -v mode=tb|vhdl_tb|expect -f reference.awk TABLE
function trim(s) { sub(/[ \t\r\n\v\f]+$/, "", s); return toupper(s) }
function hex(c) { return index("0123456789ABCDEF", c) - 1 }
function opcode_of(s) {
  sub(/^[^0-9A-F]*/, "", s)
  return hex(substr(s, 1, 1)) * 16 + hex(substr(s, 2, 1))
}
function width(n,   w) { for (w = 1; 2 ^ w < n; w++); return w }
{ for (i = 1; i <= NF; i++) $i = trim($i) }
$1 == "END" { exit }
NR == 1 {
  for (fields = 0; fields < 32 && $(15 + fields) != ""; fields++)
    name[fields] = $(15 + fields)
  next
}
{
  if (NR > 2 && $1 != "") group_opcode = opcode_of($3)
  for (p = 0; p < fields; p++) {
    v = $(15 + p)
    if (v == "") continue
    if (!((p, v) in code)) code[p, v] = count[p]++
    if (NR == 2) { fallback[p] = code[p, v]; continue }
    address = group_opcode * 8 + ($14 + 0)
    if (!((address, p) in item)) item[address, p] = code[p, v]
  }
}
END {
  if (mode == "tb") {
    print "module tb;"
    print "  reg [7:0] opcode;"
    print "  reg [2:0] step;"
    ports = ""
    for (p = 0; p < fields; p++) {
      printf "  wire [%d:0] %s;\n", width(count[p]) - 1, name[p]
      ports = ports ", " name[p]
    }
    print "  integer a;"
    print "  mc_rom rom (opcode, step" ports ");"
    print "  initial begin"
    print "    for (a = 0; a < 2048; a = a + 1) begin"
    print "      #1 {opcode, step} = a;"
    printf "      #1 $display(\"%%0d"
    for (p = 0; p < fields; p++) printf " %%0d"
    print "\", a" ports ");"
    print "    end"
    print "    $finish;"
    print "  end"
    print "endmodule"
  } else if (mode == "vhdl_tb") {
    print "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\nuse std.textio.all;"
    print "entity tb is\nend entity tb;\narchitecture dump of tb is"
    print "  signal opcode : std_logic_vector(7 downto 0);\n  signal step : std_logic_vector(2 downto 0);"
    for (p = 0; p < fields; p++) {
      w = width(count[p])
      if (w == 1) printf "  signal rb_%d : std_logic;\n", p
      else printf "  signal rb_%d : std_logic_vector(%d downto 0);\n", p, w - 1
    }
    print "  function code(v : std_logic_vector) return integer is"
    print "  begin\n    return to_integer(unsigned(v));\n  end function code;"
    print "  function code(b : std_logic) return integer is"
    print "  begin\n    if b = '1' then return 1; end if;\n    return 0;\n  end function code;"
    print "begin"
    printf "  rom : entity work.mc_rom port map (opcode => opcode, step => step"
    for (p = 0; p < fields; p++) printf ", %s => rb_%d", name[p], p
    print ");"
    print "  process\n    variable l : line;\n  begin\n    for a in 0 to 2047 loop"
    print "      opcode <= std_logic_vector(to_unsigned(a / 8, 8));"
    print "      step <= std_logic_vector(to_unsigned(a mod 8, 3));"
    print "      wait for 1 ns;"
    printf "      write(l, integer'image(a)"
    for (p = 0; p < fields; p++) printf " & \" \" & integer'image(code(rb_%d))", p
    print ");"
    print "      writeline(output, l);\n    end loop;\n    wait;\n  end process;\nend architecture dump;"
  } else {
    for (a = 0; a < 2048; a++) {
      line = a
      for (p = 0; p < fields; p++)
        line = line " " ((a, p) in item ? item[a, p] : fallback[p])
      print line
    }
  }
}
