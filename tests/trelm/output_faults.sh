#!/usr/bin/env bash
# trelm_output_faults.sh TRELM: the output of trelm meets a faulty machine.
# A filesystem that runs out of space part-way (a small tmpfs, also where
# the output has to be rewritten directly; a file size limit, with SIGXFSZ
# ignored and with its default action) and an output on a read-only mount
# must each leave the previous output byte for byte as it was, and never
# end in success. The staging file in the temporary folder fails in each of
# its ways with its own message.
source "$(dirname "$0")/../lib.sh"
need_root
trelm=$(program_copy "$1")
cd "$scratch"

# A template whose table is about 1 MB: 16384 lines for a 16 KiB image.
seq 1 5000 | head -c 16384 > rom.bin
printf -- '--addrbits 16\n--databits 8\n  --start_of_rom\n  --end_of_rom\n' > template.vhd
for i in $(seq 1 200); do echo "previous output, line $i"; done > old.vhd

# fresh_output PATH: puts the previous output at PATH.
fresh_output() { cp old.vhd "$1"; }


# --- A tmpfs of 256 KiB: the new text does not fit.
mkdir small
mount -t tmpfs -o size=256k tmpfs small && mounts+=("$scratch/small") ||
  fail "cannot mount a tmpfs"
fresh_output small/out.vhd
run_tool small_separate "$trelm" rom.bin template.vhd small/out.vhd
expect_failure "full tmpfs, separate output" small_separate
same_file "full tmpfs, separate output" old.vhd small/out.vhd
no_trelm_files_left "full tmpfs, separate output" small

# The same with the template rewritten in place.
cat template.vhd old.vhd > in_place_old.vhd
cp in_place_old.vhd small/in_place.vhd
run_tool small_in_place "$trelm" rom.bin small/in_place.vhd
expect_failure "full tmpfs, in place" small_in_place
same_file "full tmpfs, in place" in_place_old.vhd small/in_place.vhd
no_trelm_files_left "full tmpfs, in place" small

# --- A file size limit of 128 KiB. With SIGXFSZ ignored the write fails
# and trelm must say so; with its default action the signal ends trelm,
# which removes its staging file first.
fresh_output out.vhd
run_tool limit_ignored bash -c 'trap "" XFSZ; ulimit -f 128; exec "$0" "$@"' \
  "$trelm" rom.bin template.vhd out.vhd
expect_failure "file size limit, SIGXFSZ ignored" limit_ignored
same_file "file size limit, SIGXFSZ ignored" old.vhd out.vhd
no_trelm_files_left "file size limit, SIGXFSZ ignored" .

{ run_tool limit_default bash -c 'ulimit -c 0 -f 128; exec "$0" "$@"' \
    "$trelm" rom.bin template.vhd out.vhd; } 2> /dev/null  # bash reports the signal
[ "$status" = $((128 + $(kill -l XFSZ))) ] ||
  fail "file size limit, SIGXFSZ default: exit status $status, expected death by SIGXFSZ"
same_file "file size limit, SIGXFSZ default" old.vhd out.vhd
no_trelm_files_left "file size limit, SIGXFSZ default" .

# --- A read-only bind mount: the output, and a template rewritten in
# place, cannot change.
mkdir read_only
fresh_output read_only/out.vhd
cp in_place_old.vhd read_only/in_place.vhd
mount --bind read_only read_only && mounts+=("$scratch/read_only") &&
  mount -o remount,bind,ro read_only || fail "cannot make a read-only bind mount"
run_tool ro_separate "$trelm" rom.bin template.vhd read_only/out.vhd
expect_failure "read-only mount, separate output" ro_separate
same_file "read-only mount, separate output" old.vhd read_only/out.vhd
run_tool ro_in_place "$trelm" rom.bin read_only/in_place.vhd
expect_failure "read-only mount, in place" ro_in_place
same_file "read-only mount, in place" in_place_old.vhd read_only/in_place.vhd

# --- A folder on the full tmpfs that takes no new file: trelm has to
# rewrite the output directly, and when the space runs out part-way the
# previous text must be put back. Root ignores permission bits, so trelm
# runs as nobody here.
mkdir small/locked
fresh_output small/locked/out.vhd
chmod 666 small/locked/out.vhd
chmod 555 small/locked
run_tool small_direct "${as_nobody[@]}" \
  "$trelm" rom.bin template.vhd small/locked/out.vhd
expect_failure "full tmpfs, output rewritten directly" small_direct \
  "Error:  Can't write 'small/locked/out.vhd'."
same_file "full tmpfs, output rewritten directly" old.vhd small/locked/out.vhd

# --- The staging file in the temporary folder (for a device as output):
# each failure of it has its own message, and the device gets nothing.
printf -- 'a line\n' > small.vhd
run_tool no_temp env TMPDIR="$scratch/missing" "$trelm" rom.bin small.vhd /dev/null
expect_failure "no temporary folder" no_temp "Error opening temp file." \
  "trelm: error: cannot make a temporary file (No such file or directory)"
mkdir small/tmp
head -c 1M /dev/zero > small/filler 2> /dev/null  # fills the tmpfs to its last block
run_tool temp_full env TMPDIR="$scratch/small/tmp" "$trelm" rom.bin small.vhd /dev/null
expect_failure "temporary folder full, short text" temp_full "Error:  Can't write temp file." \
  "trelm: error: Can't write temp file."
run_tool table_full env TMPDIR="$scratch/small/tmp" "$trelm" rom.bin template.vhd /dev/null
expect_failure "temporary folder full, a table" table_full "Error:  Can't write the ROM table."
rm -f small/filler
# The staging file's name is removed while trelm waits for the rest of its
# image: trelm never opens it again by name, and still writes the text.
mkdir staged
mkfifo feed
(TMPDIR="$scratch/staged" "$trelm" feed template.vhd /dev/null > vanished.stdout 2>&1; echo $? > vanished.status) &
exec 3> feed
head -c 100 rom.bin >&3
for _ in $(seq 50); do [ -n "$(ls staged)" ] && break; sleep 0.1; done
rm -f staged/.trelm-new-*
exec 3>&-
wait
[ "$(cat vanished.status)" = 0 ] && [ ! -s vanished.stdout ] ||
  fail "staging file's name gone: status $(cat vanished.status), printed '$(cat vanished.stdout)'"

finish
