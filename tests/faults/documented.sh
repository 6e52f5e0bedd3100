#!/usr/bin/env bash
# documented.sh REPO: every option, and every message of the codes file, the
# notice and the two forms of a failure, is in its tool's man page (groff's
# escapes of hyphens and quotes taken out), which keeps every message; the
# rows marked `readme` are also on the user's page, README.md.
source "$(dirname "$0")/../lib.sh"
repo=$(realpath "$1")
while IFS='|' read -r tool phrase where; do
  if [ "$where" = readme ]; then
    grep -qF -- "$phrase" "$repo/README.md" || fail "README.md does not say '$phrase'"
  fi
  sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\(dq/"/g; s/\\ / /g; s/\\fI//g; s/\\fP//g; s/\\fR//g; s/\\&//g' "$repo/man/$tool.1" |
    sed -E 's/^\.(B|I|BI|IB|BR|RB|IR|RI) //; s/" "//g; s/"//g' | tr -s ' ' > "$scratch/$tool.txt"
  grep -qF -- "$phrase" "$scratch/$tool.txt" || fail "man/$tool.1 does not say '$phrase'"
done << 'EOF_ROWS'
kelbro_verilog|--codes|readme
kelbro_verilog|--notice|readme
kelbro_verilog|--vhdl|readme
kelbro_verilog|--testbench|readme
kelbro_verilog|mc_rom: 2048 addresses checked, 0 mismatches|readme
kelbro_verilog|is a reserved word of VHDL; --vhdl cannot name it.
kelbro_verilog|is no VHDL identifier; --vhdl cannot name it.
kelbro_verilog|; --vhdl cannot name it.
kelbro_verilog|is Verilog; --vhdl needs a .vhd or .vhdl one.
kelbro_verilog|is VHDL; give --vhdl, or name it .v.
kelbro_verilog|wants a name ending in .v, .sv, .vhd or .vhdl.
kelbro_verilog|is the codes file
kelbro_verilog|; a file of that name is ./|readme
kelbro_verilog|comes after the files; options come first.|readme
trelm|; a file of that name is ./
trelm|comes after the files; options come first.
vistal|; a file of that name is ./
vistal|comes after the files; options come first.
kelbro_verilog|-Wno-WIDTH -Wno-DECLFILENAME|readme
kelbro_verilog|-Wno-timescale|readme
kelbro_verilog|-Wno-TIMESCALEMOD|readme
kelbro_verilog|is no text of at most 200 lines of 200 characters.
kelbro_verilog|wants a name ending in .vh, .svh, .v, .vhd or .vhdl.
kelbro_verilog|is no regular file; --codes needs one.
kelbro_verilog|is standard output.
kelbro_verilog|is the notice file
kelbro_verilog|cannot name a VHDL package:
kelbro_verilog|is no code line of kelbro_verilog.|readme
kelbro_verilog|was replaced while it was read; run it again.
kelbro_verilog|to rewrite it.
trelm|was replaced while it was read; run it again.
kelbro_verilog|is above 63.
kelbro_verilog|names no field of the table.
kelbro_verilog|is also the code of
kelbro_verilog|is given again (first in line
kelbro_verilog|more than 2048 codes; a table has at most 32 fields of 64 values.
kelbro_verilog|has no free code in
kelbro_verilog|the codes file cannot hold both.
kelbro_verilog|is no VHDL identifier; the codes package cannot name it.
kelbro_verilog|is new to
kelbro_verilog|is not used in the table.
kelbro_verilog|was made by another run meanwhile; run again.
kelbro_verilog|kelbro_verilog: error: cannot write standard output
kelbro_verilog|: error: cannot open (|readme
kelbro_verilog|: error: cannot make a temporary file (
trelm|trelm: error: cannot make a temporary file (|readme
trelm|trelm: error: cannot write standard output
trelm|: error: cannot open (
vistal|--csv|readme
vistal|--microcode|readme
vistal|--baseline|readme
vistal|--threshold|readme
vistal|--by mnemonic|readme
vistal|--counts|readme
vistal|--svg|readme
vistal|has no opcode summary (no
vistal|is no line of an opcode summary.
vistal|is no line of a vistal --csv report.
vistal|--baseline needs one by opcode.
vistal|the microcode has no instruction for it.
vistal|coverage:
vistal|never ran:
vistal|moved:
vistal|(standard input) is given twice.
vistal|--baseline and --threshold come together.
vistal|--threshold takes percentage points (such as 0.5), not
vistal|--by takes mnemonic or mode, not
vistal|is the log
kelbro_verilog|--fatal-warnings|readme
trelm|--fatal-warnings|readme
vistal|--fatal-warnings|readme
kelbro_verilog|warnings with --fatal-warnings.|readme
trelm|warnings with --fatal-warnings.
vistal|warnings with --fatal-warnings.
kelbro_verilog|: note: value
kelbro_verilog|--locked|readme
kelbro_verilog|--prune|readme
kelbro_verilog|is locked and would change; run without --locked to update it.|readme
kelbro_verilog|does not exist, and --locked never makes it.
kelbro_verilog|; the table no longer uses it.
trelm|is Intel HEX text, not a raw image; convert it to raw bytes first.|readme
trelm|-compressed; decompress it first.
vistal|-compressed; decompress it first.
vistal|opcode,mnemonic,mode,count,percent|readme
vistal|100.0000|readme
vistal|vistal: error: cannot write standard output|readme
vistal|: error: cannot open (
EOF_ROWS
finish
