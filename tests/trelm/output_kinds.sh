#!/usr/bin/env bash
# output_kinds.sh TRELM: every kind of file trelm can be given as its
# output, and what each must get (descriptor names are in
# output_descriptors.sh, other owners in output_owners.sh, filesystem
# faults in output_faults.sh), and the inputs that test its reading: an
# endless stream, a zero byte, a byte-order mark, a pipe read twice. Every
# row states the whole truth: which file got the filled text, that every
# other file is byte for byte as before, owner and mode where they matter,
# that no staging file is left, the exit status and the exact message.
source "$(dirname "$0")/prelude.sh"

# --- Devices and fifos: opened at the end and written, never replaced; a
# failed write is an error.
run_tool dev_null "$trelm" rom.bin t.vhd /dev/null
expect_result dev_null 0 ""
[ -c /dev/null ] || fail "/dev/null is no longer a device"
run_tool dev_full "$trelm" rom.bin t.vhd /dev/full
expect_result dev_full 1 "Error:  Can't write '/dev/full'."
[ -c /dev/full ] || fail "/dev/full is no longer a device"
mkfifo fifo; cat fifo > fifo.got & reader=$!
run_tool fifo "$trelm" rom.bin t.vhd fifo
wait $reader
expect_result fifo 0 ""
filled "fifo" fifo.got
[ -p fifo ] || fail "fifo: no longer a fifo"

# --- Regular files.
long=$(printf 'n%.0s' $(seq 250)).vhd
printf 'old\n' > "$long"
run_tool long_name "$trelm" rom.bin t.vhd "$long"
expect_result long_name 0 ""
filled "250-character name" "$long"

# In place, twice: the second run drops the first table and writes the
# same text again.
cp t.vhd inplace.vhd
run_tool in_place_1 "$trelm" rom.bin inplace.vhd
expect_result in_place_1 0 ""
run_tool in_place_2 "$trelm" rom.bin inplace.vhd
expect_result in_place_2 0 ""
filled "in place, twice" inplace.vhd

# A model or output that allows no writing (mode 444, a checkout that keeps
# its files read-only until they are opened for edit) is left as it is by
# every user, root too.
cp t.vhd ro_model.vhd; chmod 444 ro_model.vhd; cp ro_model.vhd ro_model.orig
printf 'old\n' > ro_out.vhd; chmod 444 ro_out.vhd; cp ro_out.vhd ro_out.orig
# name | arguments | the file named in the messages
while IFS='|' read -r name args file; do
  read -ra argv <<< "$args"
  run_tool "$name" "$trelm" "${argv[@]}"
  expect_failure "$name" "$name" "Error opening '$file'." "$file: error: cannot open (Permission denied)"
  same_file "$name" "${file%.vhd}.orig" "$file"
  no_trelm_files_left "$name"
done << EOF_ROWS
read_only_in_place|rom.bin ro_model.vhd|ro_model.vhd
read_only_output|rom.bin t.vhd ro_out.vhd|ro_out.vhd
EOF_ROWS

printf 'old\n' > modes.vhd; chmod 751 modes.vhd
run_tool modes "$trelm" rom.bin t.vhd modes.vhd
expect_result modes 0 ""
filled "mode 751" modes.vhd
[ "$(stat -c %a modes.vhd)" = 751 ] || fail "mode 751: became $(stat -c %a modes.vhd)"

# A symbolic link stays a link; its target gets the new text, and a
# dangling link's target is made.
mkdir real; printf 'old\n' > real/target.vhd; ln -s real/target.vhd link.vhd
run_tool link "$trelm" rom.bin t.vhd link.vhd
expect_result link 0 ""
[ -L link.vhd ] || fail "link: replaced by a file"
filled "link" real/target.vhd
ln -s real/new.vhd dangling.vhd
run_tool dangling "$trelm" rom.bin t.vhd dangling.vhd
expect_result dangling 0 ""
[ -L dangling.vhd ] || fail "dangling link: replaced by a file"
filled "dangling link" real/new.vhd
run_tool new_file bash -c 'umask 027; "$0" rom.bin t.vhd new.vhd' "$trelm"
expect_result new_file 0 ""
[ "$(stat -c %a new.vhd)" = 640 ] || fail "new output under umask 027: mode $(stat -c %a new.vhd)"

# A new output so deep that a staging name beside it would pass the path
# limit: the text is staged in the temporary folder and the output made.
part=$(printf 'd%.0s' $(seq 254))
deep=$part; for _ in $(seq 15); do deep=$deep/$part; done  # 4079 characters
mkdir -p "$deep"
run_tool deep_new "$trelm" rom.bin t.vhd "$deep/o.vhd"
expect_result deep_new 0 ""
filled "a new output too deep for a staging name beside it" "$deep/o.vhd"
rm -rf "$part"
run_tool empty_name "$trelm" rom.bin t.vhd ''
expect_result empty_name 1 "Error opening ''."

printf 'old\n' > linked.vhd; ln linked.vhd other_name.vhd
run_tool hard_link "$trelm" rom.bin t.vhd linked.vhd
expect_result hard_link 0 ""
filled "hard link" linked.vhd
filled "hard link, other name" other_name.vhd
[ "$(stat -c %h linked.vhd)" = 2 ] || fail "hard link: the names were split"

# --- The same regular outputs for an ordinary user, in a folder of its own.
if $is_root; then
  mkdir users_own; cp rom.bin t.vhd users_own/; chown -R nobody:nogroup users_own
  run_user() { (cd users_own && "${as_nobody[@]}" "$trelm" "$@"); }
  printf 'old\n' > "users_own/$long"; printf 'old\n' > users_own/private.vhd
  chmod 600 users_own/private.vhd; ln users_own/private.vhd users_own/link2.vhd
  chown nobody:nogroup "users_own/$long" users_own/private.vhd
  run_tool user_long run_user rom.bin t.vhd "$long"
  expect_result user_long 0 ""
  filled "ordinary user, 250-character name" "users_own/$long"
  run_tool user_linked run_user rom.bin t.vhd private.vhd
  expect_result user_linked 0 ""
  filled "ordinary user, hard-linked mode 600" users_own/private.vhd
  filled "ordinary user, the other link" users_own/link2.vhd
  [ "$(stat -c %U:%a users_own/private.vhd)" = nobody:600 ] ||
    fail "ordinary user: became $(stat -c %U:%a users_own/private.vhd)"
  # A read-only output is refused; where no file can be made beside the
  # output it is rewritten directly, and a new one cannot be made there.
  printf 'read-only\n' > users_own/readonly.vhd; chmod 444 users_own/readonly.vhd
  cp users_own/readonly.vhd readonly.orig
  mkdir users_own/locked; printf 'old\n' > users_own/locked/out.vhd
  chmod 666 users_own/locked/out.vhd; chmod 555 users_own/locked
  chown nobody:nogroup users_own/readonly.vhd
  run_tool user_readonly run_user rom.bin t.vhd readonly.vhd
  expect_result user_readonly 1 "Error opening 'readonly.vhd'."
  same_file user_readonly readonly.orig users_own/readonly.vhd
  run_tool user_locked run_user rom.bin t.vhd locked/out.vhd
  expect_result user_locked 0 ""
  filled "ordinary user, folder that takes no new file" users_own/locked/out.vhd
  run_tool user_locked_new run_user rom.bin t.vhd locked/new.vhd
  expect_result user_locked_new 1 "Error opening 'locked/new.vhd'."
else
  skip "ordinary user rows: need root to run as nobody"
fi

# --- Inputs: an endless stream, a zero byte, a byte-order mark, a pipe read twice.
printf 'old\n' > out.vhd; cp out.vhd out.orig
printf -- '--addrbits 4\n--databits 8\n--start_of_rom\n--end_of_rom\n' > t4.vhd
run_tool endless timeout 10 "$trelm" /dev/zero t4.vhd out.vhd
expect_result endless 1 "Error:  ROM image '/dev/zero' has more than 16 words, more than 4 address bits can count (16)."
same_file endless out.orig out.vhd

printf 'x\na\0b\n--addrbits\n' > nul.vhd
run_tool nul_line "$trelm" rom.bin nul.vhd out.vhd
expect_result nul_line 1 "Error:  line 2: 'nul.vhd' holds a zero byte; it is no text template."

printf '\xef\xbb\xbf--addrbits 2\n--databits 8\n--start_of_rom\n--end_of_rom\n' > bom.vhd
printf '12345' > five.bin
run_tool bom_directive "$trelm" five.bin bom.vhd out.vhd
expect_result bom_directive 1 "Error:  ROM image 'five.bin' has 5 words, more than 2 address bits can count (4)."
same_file bom_directive out.orig out.vhd
run_tool bom_kept "$trelm" rom.bin bom.vhd bom_out.vhd
expect_result bom_kept 0 ""
[ "$(head -c 3 bom_out.vhd | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "bom: not copied"
grep -c '^when' bom_out.vhd | grep -qx 3 || fail "bom: region not filled"

printf -- '--addrbits 2\n--databits 8\n--start_of_rom\n--end_of_rom\n--databits 16\n--start_of_rom\n--end_of_rom\n' > two.vhd
"$trelm" rom.bin two.vhd two_from_file.vhd > /dev/null
run_tool pipe_image bash -c 'cat rom.bin | "$0" /dev/stdin two.vhd two_from_pipe.vhd' "$trelm"
expect_result pipe_image 0 ""
# Without a temporary folder for the piped image's copy, one region still
# fills; only a second region, which needs the copy, fails.
run_tool pipe_no_tmp bash -c 'cat rom.bin | TMPDIR=/nonexistent "$0" /dev/stdin t.vhd pipe_one.vhd' \
  "$trelm"
expect_result pipe_no_tmp 0 ""
filled "piped image, no temporary folder, one region" pipe_one.vhd
printf 'old\n' > pipe_two.vhd; cp pipe_two.vhd pipe_two.orig
run_tool pipe_no_tmp_two bash -c 'cat rom.bin | TMPDIR=/nonexistent "$0" /dev/stdin two.vhd pipe_two.vhd' \
  "$trelm"
expect_result pipe_no_tmp_two 1 \
  "Error:  Can't read the ROM image '/dev/stdin' again: its copy in the temporary folder could not be made."
same_file pipe_no_tmp_two pipe_two.orig pipe_two.vhd
cmp -s two_from_file.vhd two_from_pipe.vhd ||
  fail "image from a pipe, two regions: differs from the image read from a file"
# A piped image is counted as it is read.
printf -- '--addrbits 2\n--databits 8\n--start_of_rom\n--end_of_rom\n' > t4b.vhd
run_tool pipe_too_big bash -c 'printf "\x01\x02\x03\x04\x05\x06" | "$0" /dev/stdin t4b.vhd out.vhd' \
  "$trelm"
expect_result pipe_too_big 1 \
  "Error:  ROM image '/dev/stdin' has more than 4 words, more than 2 address bits can count (4)."
same_file pipe_too_big out.orig out.vhd
finish
