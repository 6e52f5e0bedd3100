#!/usr/bin/env bash
# output_kinds.sh TRELM: every kind of output trelm can be given, and what
# each must get (filesystem faults are in output_faults.sh). Every row states the whole truth: which file got the
# filled text, that every other file is byte for byte as before, owner and
# mode where they matter, that no staging file is left, the exit status and
# the exact message. Rows that need root (another user, mounts) are skipped
# with a visible reason without it; CI runs them as root.
source "$(dirname "$0")/../lib.sh"
trelm=$(program_copy "$1")
fixture=$(cd "$(dirname "$0")/three_words" && pwd)
cd "$scratch"
use_own_temporary_folder

# A three-byte image, a template for it and the filled text.
cp "$fixture/rom.bin" "$fixture/template.vhd" .
cp template.vhd t.vhd
cp t.vhd t.orig
cp "$fixture/filled.vhd" filled.expected

# filled NAME FILE [PREFIX_FILE]: FILE holds the filled text, after PREFIX_FILE's text.
filled() {
  local expected=filled.expected
  if [ $# -ge 3 ]; then cat "$3" filled.expected > filled.with_prefix; expected=filled.with_prefix; fi
  cmp -s "$2" "$expected" || fail "$1: $2 does not hold the filled text"
}

# --- Descriptors of the process: written as the caller opened them.
run_tool closed_fd bash -c '"$0" rom.bin t.vhd /dev/fd/3 3<&-' "$trelm"
expect_result closed_fd 1 "Error opening '/dev/fd/3'."
same_file closed_fd t.orig t.vhd
run_tool closed_stdout bash -c '"$0" rom.bin t.vhd /dev/stdout >&- 2> closed_stdout.err' "$trelm"
[ "$status" = 1 ] || fail "closed stdout: exit status $status, expected 1"
same_file "closed stdout" t.orig t.vhd
no_trelm_files_left "closed stdout"

printf 'earlier text\n' > log; cp log log.orig
run_tool append bash -c '"$0" rom.bin t.vhd /dev/stdout >> log' "$trelm"
expect_result append 0 ""
filled "append to /dev/stdout" log log.orig
run_tool around bash -c '{ echo a; "$0" rom.bin t.vhd /dev/stdout; echo b; } > around.out' "$trelm"
expect_result around 0 ""
cat <(echo a) filled.expected <(echo b) | cmp -s - around.out || fail "around: text before and after lost"

run_tool deleted bash -c 'exec 3> x; rm x; "$0" rom.bin t.vhd /dev/fd/3 && cat /dev/fd/3 > deleted.got' "$trelm"
expect_result deleted 0 ""
filled "deleted file on fd 3" deleted.got
[ -z "$(find . -name 'x*')" ] || fail "deleted file on fd 3: a file named after it was made"
run_tool proc_fd bash -c '"$0" rom.bin t.vhd /proc/self/fd/4 4> proc_fd.got' "$trelm"
expect_result proc_fd 0 ""
filled "/proc/self/fd/4" proc_fd.got
run_tool fd_full bash -c '"$0" rom.bin t.vhd /dev/fd/3 3> /dev/full' "$trelm"
expect_result fd_full 1 "Error:  Can't write '/dev/fd/3'."
same_file "/dev/fd/3 on a full device" t.orig t.vhd
# Other spellings of trelm's own standard output: appended to, never
# renamed over. trelm is started by exec, so that $$ is its process.
for spelling in /proc/thread-self/fd/1 /dev//fd/1 /dev/./stdout '/proc/$$/fd/1' \
                '/proc/$$/task/$$/fd/1' /proc/self/./fd//1 /dev/fd/../fd/1 /dev/fd/../../self/fd/1; do
  printf 'earlier text\n' > log
  run_tool spelling bash -c "exec \"\$0\" rom.bin t.vhd $spelling >> log" "$trelm"
  expect_result spelling 0 ""
  filled "$spelling >> log" log log.orig
done

# --- Standard output on a full device: a message that cannot be printed
# is a failure, said in one line on standard error (after the copy of a
# failure's own message), also after the usage text; a run that prints
# nothing is not affected.
printf 'old\n' > full_out.vhd
cannot_write='trelm: error: cannot write standard output (No space left on device).'
# name | expected status | arguments
while IFS='|' read -r name expected args; do
  read -ra argv <<< "$args"
  status=0
  "$trelm" "${argv[@]}" > /dev/full 2> full.stderr || status=$?
  [ "$status" = "$expected" ] || fail "full stdout, $name: exit status $status, expected $expected"
  expected_stderr=""
  [ "$expected" = 1 ] && expected_stderr=$cannot_write
  [ "$name" = "error message" ] &&
    expected_stderr="missing.bin: error: cannot open (No such file or directory)"$'\n'$cannot_write
  [ "$(cat full.stderr)" = "$expected_stderr" ] ||
    fail "full stdout, $name: standard error: $(head -c 300 full.stderr)"
done << EOF_ROWS
usage text|1|
error message|1|missing.bin t.vhd full_out.vhd
success, nothing printed|0|rom.bin t.vhd full_out.vhd
EOF_ROWS
filled "full stdout, success" full_out.vhd
no_trelm_files_left "full stdout"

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

# --- Another owner, sticky folders, a bind-mounted file: root only.
if $is_root; then
  printf 'old\n' > users.vhd; chown nobody:nogroup users.vhd; chmod 4755 users.vhd
  run_tool root_on_users "$trelm" rom.bin t.vhd users.vhd
  expect_result root_on_users 0 ""
  # Only the group differs from the staging file's: it is given back too.
  printf 'old\n' > group.vhd; chgrp nogroup group.vhd
  run_tool root_group "$trelm" rom.bin t.vhd group.vhd
  expect_result root_group 0 ""
  filled "root on its file of another group" group.vhd
  [ "$(stat -c %U:%G group.vhd)" = root:nogroup ] ||
    fail "root on its file of another group: became $(stat -c %U:%G group.vhd)"
  filled "root on a user's file" users.vhd
  [ "$(stat -c %U:%a users.vhd)" = nobody:755 ] ||
    fail "root on a user's file: became $(stat -c %U:%a users.vhd)"

  mkdir -m 1777 sticky; printf 'old\n' > sticky/shared.vhd; chmod 666 sticky/shared.vhd
  run_tool sticky "${as_nobody[@]}" "$trelm" rom.bin t.vhd sticky/shared.vhd
  expect_result sticky 0 ""
  filled "another user's file in a sticky folder" sticky/shared.vhd
  [ "$(stat -c %U sticky/shared.vhd)" = root ] || fail "sticky: owner changed"

  mkdir -m 777 mine; printf 'old\n' > mine/other_group.vhd; chmod 666 mine/other_group.vhd
  run_tool other_owner "${as_nobody[@]}" "$trelm" rom.bin t.vhd mine/other_group.vhd
  expect_result other_owner 0 ""
  filled "writable file of another owner" mine/other_group.vhd
  [ "$(stat -c %U mine/other_group.vhd)" = root ] || fail "other owner: owner changed"

  printf 'old\n' > bound.vhd; printf 'mount point\n' > bound_at.vhd
  if mount --bind bound.vhd bound_at.vhd 2> /dev/null; then
    mounts+=("$scratch/bound_at.vhd")
    run_tool bind_mount "$trelm" rom.bin t.vhd bound_at.vhd
    expect_result bind_mount 0 ""
    filled "bind-mounted file" bound_at.vhd
    filled "bind-mounted file, its source" bound.vhd
  else
    skip "bind mount: mount --bind is not allowed here"
  fi

  mkdir -m 777 locked; printf 'old\n' > locked/wonly.vhd; chmod 222 locked/wonly.vhd
  chmod 555 locked
  cp locked/wonly.vhd wonly.orig 2> /dev/null || printf 'old\n' > wonly.orig
  run_tool no_copy "${as_nobody[@]}" "$trelm" rom.bin t.vhd locked/wonly.vhd
  expect_result no_copy 1 "Error:  Can't keep a copy of 'locked/wonly.vhd' to rewrite it."
  same_file no_copy wonly.orig locked/wonly.vhd
else
  skip "another owner, sticky folder, bind mount, unreadable output: need root"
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

# --- Interrupted runs. A fifo as image holds trelm in the middle of its
# table until the test ends it.
# stalled_run OUTPUT SIGNAL [TRELM_ARGS...]: starts trelm on the fifo `feed`,
# feeds 300000 bytes, waits for the staging file to grow, sends SIGNAL.
# Sets $staging (the staging file seen) and $status.
printf -- '--addrbits 20\n--databits 8\n--start_of_rom\n--end_of_rom\n' > big.vhd
stalled_run() {
  local output=$1 signal=$2
  rm -f feed; mkfifo feed
  # A background job starts with SIGINT and SIGQUIT ignored; trelm keeps an
  # ignored signal ignored, so they get the default action back here.
  env --default-signal=INT,QUIT "$trelm" feed big.vhd "$output" > /dev/null & local pid=$!
  exec 3> feed
  head -c 300000 /dev/zero >&3
  staging=""
  for _ in $(seq 100); do
    staging=$(find "$(dirname "$output")" -maxdepth 1 -name '.trelm-new-*' -size +100k | head -n 1)
    [ -n "$staging" ] && break
    sleep 0.05
  done
  [ -n "$staging" ] || fail "$signal: the run never got to write its table"
  staging_mode=$(stat -c %a "$staging" 2> /dev/null)
  kill -"$signal" "$pid"
  exec 3>&-
  status=0; wait "$pid" 2> /dev/null || status=$?
}
# Every stopping signal, on the rename path and on the in-place path (a
# hard-linked output), with the image spool of a fifo in $TMPDIR: trelm
# dies of the signal and leaves the output and no file of its own. QUIT,
# XCPU and XFSZ would dump core.
ulimit -c 0
stopping="HUP INT QUIT PIPE ALRM TERM USR1 USR2 XCPU XFSZ VTALRM PROF"
for signal in $stopping; do for path in rename in_place; do
  printf 'old\n' > killed.vhd; chmod 644 killed.vhd; rm -f killed_link.vhd
  [ $path = in_place ] && ln killed.vhd killed_link.vhd
  stalled_run killed.vhd $signal
  [ "$status" = $((128 + $(kill -l $signal))) ] ||
    fail "$signal, $path: exit status $status, expected death by the signal"
  [ "$staging_mode" = 600 ] || fail "$signal, $path: the staging file had mode $staging_mode"
  [ "$(cat killed.vhd)" = old ] || fail "$signal, $path: the output changed"
  [ ! -e "$staging" ] || fail "$signal, $path: the staging file $staging was left"
  no_trelm_files_left "$signal, $path"
done; done
rm -f killed_link.vhd

# A signal the caller ignores stays ignored: under nohup a hangup changes
# nothing, and the run completes.
printf 'old\n' > nohup.vhd
rm -f feed; mkfifo feed
nohup "$trelm" feed t.vhd nohup.vhd > nohup.stdout 2> /dev/null & pid=$!
exec 3> feed
for _ in $(seq 100); do [ -n "$(find . -maxdepth 1 -name '.trelm-new-*')" ] && break; sleep 0.05; done
kill -HUP $pid
sleep 0.2
printf '\x01\x02\x03' >&3
exec 3>&-
status=0; wait $pid || status=$?
[ "$status" = 0 ] || fail "nohup: exit status $status after a hangup"
filled "nohup, after a hangup" nohup.vhd
no_trelm_files_left "nohup"

# The output's folder renamed while trelm runs: the output cannot be
# replaced, and the staging file goes from the renamed folder too.
mkdir moved; printf 'old\n' > moved/out.vhd
rm -f feed; mkfifo feed
(cd "$scratch" && "$trelm" feed big.vhd moved/out.vhd > moved.stdout 2>&1; echo $? > moved.status) &
exec 3> feed
head -c 1000 /dev/zero >&3
for _ in $(seq 100); do [ -n "$(find moved -name '.trelm-new-*')" ] && break; sleep 0.05; done
mv moved moved_away
exec 3>&-
wait
[ "$(cat moved.status)" = 1 ] &&
  [ "$(cat moved.stdout)" = "moved/out.vhd: error: Can't replace 'moved/out.vhd'." ] ||
  fail "renamed folder: status $(cat moved.status), printed '$(cat moved.stdout)'"
[ "$(cat moved_away/out.vhd)" = old ] || fail "renamed folder: the output changed"
no_trelm_files_left "renamed folder"

# A second writer: two in-place rewrites of a hard-linked output at once
# give one of the two texts whole, every time.
head -c 150000 /dev/urandom > one.bin
head -c 150000 /dev/urandom > two.bin
"$trelm" one.bin big.vhd one.vhd > /dev/null
"$trelm" two.bin big.vhd two.vhd > /dev/null
printf 'old\n' > shared.vhd; ln shared.vhd shared_link.vhd
for i in $(seq 20); do
  "$trelm" one.bin big.vhd shared.vhd > /dev/null & first=$!
  "$trelm" two.bin big.vhd shared_link.vhd > /dev/null & second=$!
  wait $first $second
  cmp -s shared.vhd one.vhd || cmp -s shared.vhd two.vhd || {
    fail "two in-place rewrites at once, run $i: the output is neither text"
    break
  }
done
no_trelm_files_left "two in-place rewrites"
# A run that waits for another's rewrite still ends on Ctrl-C (SIGINT),
# leaving the output as the other left it.
cp shared.vhd shared.before
flock shared.vhd sleep 30 & holder=$!
sleep 0.2
env --default-signal=INT "$trelm" rom.bin t.vhd shared.vhd > /dev/null & pid=$!
for _ in $(seq 100); do [ -n "$(find . -maxdepth 1 -name '.trelm-new-*')" ] || break; sleep 0.05; done
sleep 0.3
kill -INT $pid
status=0; wait $pid 2> /dev/null || status=$?
kill $holder 2> /dev/null; wait $holder 2> /dev/null
[ "$status" = 130 ] || fail "waiting rewrite, Ctrl-C: exit status $status, expected 130"
same_file "waiting rewrite, Ctrl-C" shared.before shared.vhd
no_trelm_files_left "waiting rewrite, Ctrl-C"
rm -f shared_link.vhd

# Standard output as a pipe whose reader goes away: trelm dies of SIGPIPE
# while it copies its text, and its staging file goes.
status=0
bash -c 'env --default-signal=PIPE "$0" one.bin big.vhd /dev/stdout | head -c 100 > /dev/null
  exit ${PIPESTATUS[0]}' \
  "$trelm" 2> /dev/null || status=$?
[ "$status" = 141 ] || fail "/dev/stdout into head: exit status $status, expected SIGPIPE's 141"
no_trelm_files_left "/dev/stdout into head"
printf 'old\n' > killed.vhd
stalled_run killed.vhd KILL
[ "$(cat killed.vhd)" = old ] || fail "KILL: the output changed"
leftover=$staging; cp "$leftover" leftover.copy
run_tool after_kill "$trelm" rom.bin t.vhd killed.vhd
[ "$status" = 0 ] || fail "after a KILL: exit status $status"
filled "after a KILL" killed.vhd
cmp -s "$leftover" leftover.copy || fail "after a KILL: the leftover staging file was reused"
find . -name '.trelm-*' -delete  # the staging file and the image spool of the killed run

# Signals at random points of a big run, on the rename path and on the
# in-place path (a hard-linked output): the output holds its old or its
# complete new text, and nothing is left behind; after SIGKILL in place, the
# kept copy holds the old text.
head -c 400000 /dev/urandom > big.bin
"$trelm" big.bin big.vhd big_new.vhd > /dev/null
for i in $(seq 5); do for path in rename in_place; do for signal in TERM QUIT PIPE XFSZ KILL; do
  printf 'old\n' > target.vhd; rm -f target_link.vhd
  [ $path = in_place ] && ln target.vhd target_link.vhd
  env --default-signal=QUIT "$trelm" big.bin big.vhd target.vhd > /dev/null & pid=$!
  sleep "0.0$((RANDOM % 10))"
  kill -$signal $pid 2> /dev/null; wait $pid 2> /dev/null
  text=new
  [ "$(head -c 4 target.vhd)" = old ] && [ "$(stat -c %s target.vhd)" = 4 ] && text=old
  [ $text = new ] && ! cmp -s target.vhd big_new.vhd && text=partial
  kept=$(find . "$TMPDIR" -maxdepth 1 -name '.trelm-old-*' | head -n 1)
  if [ $text = partial ]; then
    if [ $signal = KILL ] && [ $path = in_place ] && [ -n "$kept" ] && [ "$(cat "$kept")" = old ]; then :
    else fail "$signal at random, $path: the output holds part of the new text"; fi
  fi
  if [ $signal != KILL ]; then
    left=$(find . "$TMPDIR" -maxdepth 1 -name '.trelm-*' | head -n 3)
    [ -z "$left" ] || fail "$signal at random, $path: left $left"
  fi
  find . "$TMPDIR" -maxdepth 1 -name '.trelm-*' -delete
done; done; done

finish
