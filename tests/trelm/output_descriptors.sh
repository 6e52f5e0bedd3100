#!/usr/bin/env bash
# output_descriptors.sh TRELM: an output that names a descriptor of the
# process (/dev/stdout, /dev/fd/N, and every other spelling of them) is
# written as the caller opened it, never replaced; a standard output that
# cannot be written fails the run.
source "$(dirname "$0")/prelude.sh"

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
finish
