#!/usr/bin/env bash
# concurrency.sh TRELM: a second writer. Runs on one model at once each
# rewrite it whole and in turn; a run that waits for another program's
# lock says so and can still be stopped; a model renamed or saved over
# while a run waits or reads is never lost.
source "$(dirname "$0")/prelude.sh"
printf -- '--addrbits 20\n--databits 8\n--start_of_rom\n--end_of_rom\n' > big.vhd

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
(exec 8< shared.vhd && flock 8 && exec sleep 30) > /dev/null 2>&1 & holder=$!  # the sleep holds the lock
sleep 0.2
env --default-signal=INT "$trelm" rom.bin t.vhd shared.vhd > /dev/null & pid=$!
for _ in $(seq 100); do [ -n "$(find . -maxdepth 1 -name '.trelm-new-*')" ] && break; sleep 0.05; done
sleep 0.3
kill -INT $pid
status=0; wait $pid 2> /dev/null || status=$?
kill $holder 2> /dev/null; wait $holder 2> /dev/null
[ "$status" = 130 ] || fail "waiting rewrite, Ctrl-C: exit status $status, expected 130"
same_file "waiting rewrite, Ctrl-C" shared.before shared.vhd
no_trelm_files_left "waiting rewrite, Ctrl-C"
rm -f shared_link.vhd


# --- Runs on one model at once, each rewriting it in place (a second hard
# link): each reads the text another left whole, so the model ends as
# exactly one run's text; its inode stays.
printf -- '-- boot ROM\n--addrbits 12\n--databits 8\ncase addr is\n--start_of_rom\n--end_of_rom\nend case;\n' > model.in
for k in $(seq 20); do
  head -c $((k * 97)) /dev/urandom > "img_$k.bin"
  "$trelm" "img_$k.bin" model.in "alone_$k.vhd" > /dev/null
done
for round in $(seq 20); do
  cp model.in model.vhd; rm -f model_link.vhd; ln model.vhd model_link.vhd
  inode=$(stat -c %i model.vhd)
  pids=()
  for k in $(seq 20); do "$trelm" "img_$k.bin" model.vhd > /dev/null 2>&1 & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || fail "concurrent runs, round $round: a run failed"; done
  [ "$(stat -c %i model.vhd)" = "$inode" ] || fail "concurrent runs, round $round: replaced, not rewritten"
  whole=false
  for k in $(seq 20); do cmp -s model.vhd "alone_$k.vhd" && whole=true && break; done
  $whole || { fail "concurrent runs, round $round: the model is no run's whole text"; break; }
done

# A run that waits for another program's lock says so once, after a
# second, and goes on once the lock is given up.
cp model.in waited.vhd
flock -s waited.vhd sleep 3 & holder=$!
sleep 0.2
run_tool waiting "$trelm" rom.bin waited.vhd
wait $holder
expect_result waiting 0 ""
[ "$(cat waiting.stderr)" = "trelm: waiting for another program's lock on 'waited.vhd'." ] ||
  fail "waiting: standard error was '$(cat waiting.stderr)'"
grep -q '^when "000000000010"' waited.vhd || fail "waiting: the model was not filled"

# A model renamed over while the run waits for its lock, as an editor saves
# it: the run fills the new text, so that the edit is not lost.
cp model.in renamed.vhd
flock -s renamed.vhd sleep 2 & holder=$!
sleep 0.2
("$trelm" rom.bin renamed.vhd > renamed.stdout 2> renamed.stderr; echo $? > renamed.status) & run=$!
sleep 0.5
{ echo '-- edited while trelm waited'; cat model.in; } > renamed.new
mv renamed.new renamed.vhd
wait $run $holder
[ "$(cat renamed.status)" = 0 ] || fail "renamed over while waiting: exit status $(cat renamed.status)"
[ "$(head -n 1 renamed.vhd)" = '-- edited while trelm waited' ] ||
  fail "renamed over while waiting: the edit was lost"
grep -q '^when "000000000010"' renamed.vhd || fail "renamed over while waiting: the model was not filled"

# A model saved over (an editor's save) after the run has read it, while
# it waits for its image: nothing is renamed over the new text, and the
# run says why it failed.
cp model.in saved.vhd
rm -f feed; mkfifo feed
("$trelm" feed saved.vhd > saved.stdout 2> saved.stderr; echo $? > saved.status) &
exec 3> feed
for _ in $(seq 100); do [ -n "$(find . -maxdepth 1 -name '.trelm-new-*')" ] && break; sleep 0.05; done
{ echo '-- edited meanwhile'; cat model.in; } > saved.new
mv saved.new saved.vhd
printf '\x01\x02' >&3
exec 3>&-
wait
[ "$(cat saved.status)" = 1 ] &&
  [ "$(cat saved.stdout)" = "Error:  'saved.vhd' was replaced while it was read; run it again." ] ||
  fail "saved over while read: status $(cat saved.status), printed '$(cat saved.stdout)'"
[ "$(head -n 1 saved.vhd)" = '-- edited meanwhile' ] || fail "saved over while read: the edit was lost"
finish
