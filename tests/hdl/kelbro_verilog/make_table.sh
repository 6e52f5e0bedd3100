#!/usr/bin/env bash
# Writes a microcode table of ROWS rows (header and defaults included) and
# FIELDS control fields to standard output:
#   make_table.sh ROWS FIELDS [VALUES]
#
# Field p takes 1 + 5p mod 63 distinct values (V0 is the default), so the
# fields cover every width from 1 to 6 bits, one of them with 63 values.
# With VALUES, every field takes that many, named with a long common prefix
# (the hardest case for the catalogue).
# Groups of one to eight rows get opcodes that repeat after a while, and some
# steps repeat within a group, so that many addresses have several items.
set -eu
rows=$1
fields=$2
values=${3:-0}
awk -v rows="$rows" -v fields="$fields" -v values="$values" '
function lead(mnemonic, mode, opcode, clocks, step,   s, i) {
  s = mnemonic "," mode "," opcode "," clocks
  for (i = 4; i < 13; i++) s = s ","
  return s "," step
}
BEGIN {
  line = lead("Mnemonic", "Mode", "Opcode", "Clks", "Step")
  for (p = 0; p < fields; p++) line = line sprintf(",F%02d", p)
  print line
  line = lead("Defaults", "", "", "", "")
  prefix = values > 0 ? "CTRL_VALUE_" : "V"
  for (p = 0; p < fields; p++) line = line "," prefix "0"
  print line
  group = 0; left = 0
  for (i = 2; i < rows; i++) {
    if (left == 0) {
      group++; left = 1 + group % 8; s = 0
      op = (group * 37) % 256
      if (group % 3 == 0) opcode = sprintf("$%02X", op)
      else if (group % 3 == 1) opcode = sprintf("%02X", op)
      else opcode = sprintf("%02x", op)
      line = lead(sprintf("I%d", group), "IMP", opcode, left, s)
    } else {
      if (i % 11 != 0) s++   # now and then a step is used twice
      line = lead("", "", "", "", s % 8)
    }
    left--
    for (p = 0; p < fields; p++) {
      n = values > 0 ? values : 1 + (p * 5) % 63
      if (values == 0 && (i * (p + 3) + p) % 4 == 0) line = line ","
      else line = line sprintf(",%s%d", prefix, (i * 13 + p * 7) % n)
    }
    print line
  }
}'
