#!/usr/bin/env bash
# codes_file.sh KELBRO_VERILOG TABLE: the codes file is replaced whole or not
# at all, and runs at once on one codes file take turns. Runs with tables of
# their own leave every run's codes in the file, each as that run's ROM
# says it; runs that all find no file either make it or fail and say so,
# none half; no staging file is left; a symbolic link to the codes file
# stays a link; another program's lock is waited for; a codes file that is
# no regular file or is standard output, a file the user may not read, or a
# folder that takes no new file, fails the run and leaves the file as it was.
source "$(dirname "$0")/../lib.sh"
kelbro=$(program_copy "$1")
table=$(realpath "$2")
cd "$scratch"

# code_in FILE VALUE: the code of ALU_OP's VALUE in a codes file or a ROM.
code_in() {
  sed -n "s/^localparam \[[0-9]*:0\] ALU_OP_MC_$2 = [0-9]*'d\([0-9]*\);.*/\1/p; s/^parameter ALU_OP_MC_$2 *= 8'h\(..\);/\1/p" "$1"
}

# 20 tables, each with an ALU_OP value of its own (INX's INC as INC1 ... INC20).
for i in $(seq 20); do
  awk -F, -v OFS=, -v i="$i" '$1 == "" && $14 == 1 && $15 == "INC" { $15 = "INC" i } { print }' "$table" > "t$i.csv"
done
for round in $(seq 5); do
  "$kelbro" --codes shared.vh "$table" > /dev/null 2>&1 || die "round $round: the first run failed"
  for i in $(seq 20); do "$kelbro" --codes shared.vh "t$i.csv" > "out$i.v" 2> /dev/null & done
  wait
  for i in $(seq 20); do
    file_code=$(code_in shared.vh "INC$i")
    rom_code=$(code_in "out$i.v" "INC$i")
    [ -n "$file_code" ] && [ "$(printf '%02X' "$file_code")" = "$rom_code" ] ||
      fail "round $round: run $i's ROM gives INC$i the code ${rom_code:-none}, the file ${file_code:-none}"
  done
  [ "$(code_in shared.vh 'INC[0-9][0-9]*' | sort -u | wc -l)" = 20 ] ||
    fail "round $round: the 20 new values do not have 20 codes"
  rm -f shared.vh
  [ -z "$(find . -name '.kelbro-codes-*')" ] || fail "round $round: a staging file was left"
done

# Runs that all find no codes file: each makes it, takes its turn on it, or
# fails with the reason; the file they leave is some run's whole text.
for round in $(seq 5); do
  for i in $(seq 20); do
    ( "$kelbro" --codes fresh.vh "t$i.csv" > "fresh$i.v" 2> "fresh$i.err"; echo $? > "fresh$i.status" ) &
  done
  wait
  made=0
  for i in $(seq 20); do
    if [ "$(cat "fresh$i.status")" = 0 ]; then
      made=$((made + 1))
      [ "$(printf '%02X' "$(code_in fresh.vh "INC$i")")" = "$(code_in "fresh$i.v" "INC$i")" ] ||
        fail "round $round: run $i succeeded, but the file does not give INC$i its ROM's code"
    else
      [ "$(cat "fresh$i.err")" = "fresh.vh: error: 'fresh.vh' was made by another run meanwhile; run again." ] ||
        fail "round $round: run $i failed with '$(cat "fresh$i.err")'"
    fi
  done
  [ "$made" -ge 1 ] || fail "round $round: no run made the codes file"
  "$kelbro" --codes fresh.vh "$table" > /dev/null 2>&1 || fail "round $round: the file they left is refused"
  rm -f fresh.vh
done
[ -z "$(find . -name '.kelbro-codes-*')" ] || fail "a staging file was left"

# Another program's lock on the codes file: the run says so once, after a
# second, and ends no sooner than the holder lets go.
"$kelbro" --codes held.vh "$table" > /dev/null 2>&1
flock held.vh sh -c 'sleep 2; date +%s%N > released' & holder=$!
sleep 0.2
run_tool held "$kelbro" --codes held.vh t1.csv
date +%s%N > ended
wait $holder
[ "$status" = 0 ] || fail "a held lock: exit status $status"
[ "$(grep -c waiting held.stderr)" = 1 ] &&
  grep -qx "kelbro_verilog: waiting for another program's lock on 'held.vh'." held.stderr ||
  fail "a held lock: said '$(cat held.stderr)'"
[ "$(cat ended)" -ge "$(cat released)" ] || fail "a held lock: the run ended before the holder let go"
grep -q ALU_OP_MC_INC1 held.vh || fail "a held lock: the codes file lacks the new value"

# A codes file the user may not read: the run fails with the reason and
# prints no Verilog (run as nobody, whom the mode stops).
if $is_root; then
  "$kelbro" --codes secret.vh "$table" > /dev/null 2>&1
  chmod 000 secret.vh
  cp "$table" table.csv  # (the checkout may be closed to nobody)
  run_tool secret "${as_nobody[@]}" "$kelbro" --codes secret.vh table.csv
  expect_failure "an unreadable codes file" secret "Error:  Can't open 'secret.vh'." \
    "secret.vh: error: cannot open (Permission denied)"
else
  skip "an unreadable codes file: needs root to run as nobody"
fi

# A codes file that is no regular file, or a link to one, is refused before
# anything is read or written, and stays what it was. The device is a null
# device made here, never the system's own.
mkfifo fifo.vh
mkdir folder.vh
ln -s fifo.vh fifo_link.vh
kinds=(fifo.vh folder.vh fifo_link.vh)
if $is_root; then
  mknod null.vh c 1 3
  ln -s null.vh null_link.vh
  kinds+=(null.vh null_link.vh)
else
  skip "a device as the codes file: needs root to make a device node"
fi
for name in "${kinds[@]}"; do
  run_tool kind "$kelbro" --codes "$name" "$table"
  expect_failure "$name" kind "Error:  '$name' is no regular file; --codes needs one." \
    "$name: error: '$name' is no regular file; --codes needs one."
done
[ -p fifo.vh ] && [ -d folder.vh ] && [ -L fifo_link.vh ] || fail "a fifo, folder or link was replaced"
if $is_root; then [ -c null.vh ] && [ -L null_link.vh ] || fail "the device node was replaced"; fi

# The codes file is never the file that standard output writes (the
# Verilog's own name given to --codes in a makefile).
run_tool same_as_output bash -c '"$0" --codes mc_rom.v "$1" > mc_rom.v' "$kelbro" "$table"
[ "$status" = 1 ] && [ "$(cat mc_rom.v)" = "Error:  the codes file 'mc_rom.v' is standard output." ] ||
  fail "--codes mc_rom.v > mc_rom.v: status $status, the file holds '$(head -c 200 mc_rom.v)'"
[ "$(cat same_as_output.stderr)" = "mc_rom.v: error: the codes file 'mc_rom.v' is standard output." ] ||
  fail "--codes mc_rom.v > mc_rom.v: said '$(cat same_as_output.stderr)'"

# A codes file that allows no writing (mode 444) is only read while its
# codes stay, and fails the run when they would change, for root too; on a
# read-only mount one whose codes stay is read as it is.
"$kelbro" --codes ro.vh "$table" > /dev/null 2>&1
chmod 444 ro.vh; cp ro.vh ro.orig
run_tool ro_same "$kelbro" --codes ro.vh "$table"
[ "$status" = 0 ] || fail "a read-only codes file that stays: exit status $status"
run_tool ro_changed "$kelbro" --codes ro.vh t1.csv
[ "$status" = 1 ] && [ "$(tail -n 1 ro_changed.stdout)" = "Error:  Can't open 'ro.vh'." ] ||
  fail "a read-only codes file that would change: status $status, last printed '$(tail -n 1 ro_changed.stdout)'"
[ "$(cat ro_changed.stderr)" = "ro.vh: error: cannot open (Permission denied)" ] ||
  fail "a read-only codes file that would change: said '$(cat ro_changed.stderr)'"
same_file "a read-only codes file" ro.orig ro.vh
if $is_root; then
  mkdir ro_mount
  "$kelbro" --codes ro_mount/codes.vh "$table" > /dev/null 2>&1
  mount --bind ro_mount ro_mount && mounts+=("$scratch/ro_mount") &&
    mount -o remount,bind,ro ro_mount || fail "cannot make a read-only bind mount"
  run_tool ro_mounted "$kelbro" --codes ro_mount/codes.vh "$table"
  [ "$status" = 0 ] || fail "a codes file on a read-only mount that stays: $(cat ro_mounted.stderr)"
else
  skip "a codes file on a read-only mount: needs root to mount"
fi

# A codes file saved over (an editor's save) while a run has read it and
# waits for its table: nothing is renamed over the new text, and the run
# says why it failed.
"$kelbro" --codes edited.vh "$table" > /dev/null 2>&1
rm -f feed; mkfifo feed
("$kelbro" --codes edited.vh feed > edited.stdout 2> edited.stderr; echo $? > edited.status) &
exec 3> feed
for _ in $(seq 100); do flock -n edited.vh true || break; sleep 0.05; done  # locked: read
{ echo '// edited meanwhile'; cat edited.vh; } > edited.new
mv edited.new edited.vh
cat t1.csv >&3
exec 3>&-
wait
[ "$(cat edited.status)" = 1 ] &&
  [ "$(tail -n 1 edited.stdout)" = "Error:  'edited.vh' was replaced while it was read; run it again." ] ||
  fail "saved over while read: status $(cat edited.status), last printed '$(tail -n 1 edited.stdout)'"
[ "$(head -n 1 edited.vh)" = '// edited meanwhile' ] || fail "saved over while read: the edit was lost"

# What a rename would lose is rewritten in place: a second hard link, from
# which a datapath includes the codes, holds the new codes too; extended
# attributes stay.
mkdir -p gen rtl
"$kelbro" --codes gen/mc_codes.vh "$table" > /dev/null 2>&1
ln gen/mc_codes.vh rtl/mc_codes.vh
run_tool linked "$kelbro" --codes gen/mc_codes.vh t1.csv
[ "$status" = 0 ] && cmp -s gen/mc_codes.vh rtl/mc_codes.vh && grep -q ALU_OP_MC_INC1 rtl/mc_codes.vh ||
  fail "a second hard link: status $status, or that name does not hold the new codes"
if command -v iverilog > /dev/null; then
  for name in gen rtl; do
    printf 'module datapath;\n`include "%s/mc_codes.vh"\ninitial $display("%%0d", ALU_OP_MC_INC1);\nendmodule\n' \
      "$name" > "$name.v"
    iverilog -o "$name.vvp" "$name.v" && vvp -n "$name.vvp" > "$name.shown" ||
      fail "a second hard link: the datapath does not compile through $name/"
  done
  rom_code=$((16#$(code_in linked.stdout INC1)))
  [ "$(cat gen.shown)" = "$rom_code" ] && cmp -s gen.shown rtl.shown ||
    fail "a second hard link: the datapath reads $(cat gen.shown) and $(cat rtl.shown), the ROM $rom_code"
fi
"$kelbro" --codes kept.vh "$table" > /dev/null 2>&1
if python3 -c 'import os, sys; os.setxattr(sys.argv[1], "user.origin", b"mc_table")' kept.vh 2> /dev/null; then
  run_tool attributes "$kelbro" --codes kept.vh t1.csv
  [ "$status" = 0 ] && grep -q ALU_OP_MC_INC1 kept.vh &&
    [ "$(python3 -c 'import os, sys; print(os.getxattr(sys.argv[1], "user.origin").decode())' kept.vh)" = mc_table ] ||
    fail "extended attributes: status $status, or the codes or the attribute are not kept"
else
  skip "extended attributes: this file system takes none"
fi

# A link to the codes file: the file behind it is replaced, the link stays.
mkdir real
"$kelbro" --codes real/codes.vh "$table" > /dev/null 2>&1
ln -s real/codes.vh link.vh
"$kelbro" --codes link.vh t1.csv > /dev/null 2>&1 || fail "through a link: the run failed"
[ -L link.vh ] && grep -q ALU_OP_MC_INC1 real/codes.vh || fail "through a link: the link or its file is wrong"

# A folder that takes no new file (run as nobody when the tests run as
# root, whom no mode stops): a codes file the user may write is rewritten
# in place, as trelm rewrites such a model; one it may not write stays.
user=()
$is_root && user=("${as_nobody[@]}")
mkdir shut
"$kelbro" --codes shut/codes.vh "$table" > /dev/null 2>&1
chmod 666 shut/codes.vh
inode=$(stat -c %i shut/codes.vh)
chmod a-w shut
run_tool shut "${user[@]}" "$kelbro" --codes shut/codes.vh t1.csv
[ "$status" = 0 ] && grep -q ALU_OP_MC_INC1 shut/codes.vh ||
  fail "a folder that takes no new file: status $status, or the codes did not change"
[ "$(stat -c %i:%a shut/codes.vh)" = "$inode:666" ] ||
  fail "a folder that takes no new file: the file was not rewritten in place with its mode"
if $is_root; then chmod 644 shut/codes.vh; else chmod 444 shut/codes.vh; fi
cp shut/codes.vh before.vh
cp "$table" t0.csv  # nobody may not read the checkout's copy (a private folder)
run_tool shut_unwritable "${user[@]}" "$kelbro" --codes shut/codes.vh t0.csv
# The file is put in place after the Verilog, which is complete before it.
[ "$status" = 1 ] && [ "$(tail -n 1 shut_unwritable.stdout)" = "Error:  Can't open 'shut/codes.vh'." ] ||
  fail "an unwritable file in such a folder: status $status, last printed '$(tail -n 1 shut_unwritable.stdout)'"
[ "$(cat shut_unwritable.stderr)" = "shut/codes.vh: error: cannot open (Permission denied)" ] ||
  fail "an unwritable file in such a folder: said '$(cat shut_unwritable.stderr)'"
same_file "an unwritable file in such a folder" before.vh shut/codes.vh
chmod u+w shut
finish
