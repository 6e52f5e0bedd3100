#!/usr/bin/env bash
# Writes the execution logs of the cases here (in/*.log), so that their bytes
# can be read and changed in one place. Each record is four bytes, the opcode
# first.
set -eu
cd "$(dirname "$0")"

# log CASE FILE RECORD... : each RECORD is four hex bytes, e.g. A9000000.
log() {
  local dir=$1/in file=$2
  shift 2
  mkdir -p "$dir"
  : > "$dir/$file"
  local r
  for r in "$@"; do
    printf "$(echo "$r" | sed 's/\(..\)/\\x\1/g')" >> "$dir/$file"
  done
}

log three_records exec.log A9000000 A9000000 00000000
log unnamed_opcode exec.log FF000000 02000000 FF000000 FF000000
log ties exec.log EA000000 02000000 00000000 60000000 EA000000 00000000
log other_bytes_ignored exec.log EAA9A9A9 EA020202 00EAEAEA
log trailing_bytes exec.log A9000000 60123456 4C0102
log short_log exec.log A9A9A9
log empty_log exec.log
every=()
for ((op = 255; op >= 0; op--)); do every+=("$(printf '%02X%02X%02X%02X' $op $op 1 2)"); done
log every_opcode exec.log "${every[@]}"
