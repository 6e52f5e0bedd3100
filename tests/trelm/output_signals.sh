#!/usr/bin/env bash
# output_signals.sh TRELM: runs ended by a signal, by the pipe they write
# going away, by SIGKILL, or by the output's folder renamed away, at fixed
# points and at random ones: the output holds its old or its complete new
# text, and no file of trelm's is left behind (after SIGKILL in place, the
# kept copy holds the old text).
source "$(dirname "$0")/prelude.sh"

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

# Standard output as a pipe whose reader goes away: trelm dies of SIGPIPE
# while it copies its text, and its staging file goes.
head -c 150000 /dev/urandom > one.bin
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
