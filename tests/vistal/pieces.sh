#!/usr/bin/env bash
# pieces.sh VISTAL: a log large enough to be counted in pieces on several
# threads (not a multiple of the read block, two bytes of a partial record
# at its end) gives the report of the same bytes read through a pipe on one
# thread, also with standard error on a terminal, and so does a log that is
# cut short while it is read.
source "$(dirname "$0")/../lib.sh"
vistal=$(program_copy "$1")
cd "$scratch"

head -c $((70 * 1048576 + 4 * 12345 + 2)) /dev/urandom > big.log
"$vistal" big.log > pieces.out || fail "exit status $? on the file"
cat big.log | "$vistal" /dev/stdin > stream.out || fail "exit status $? on the pipe"
cmp -s pieces.out stream.out || fail "the file counted in pieces differs from the pipe: $(diff pieces.out stream.out | head -4)"
# With standard error on a terminal the main thread waits with a timer, for
# the progress line, and still ends with the count.
script -qec "\"$vistal\" big.log 2> /dev/tty > terminal.out" /dev/null > /dev/null < /dev/null ||
  fail "exit status $? with standard error on a terminal"
cmp -s terminal.out stream.out || fail "with standard error on a terminal, the report differs from the pipe's"
# Where no thread can be started (a user at the limit of its processes),
# each piece is counted on the main thread, and the whole log still is.
if $is_root; then
  # (LeakSanitizer's check at exit needs a thread of its own too.)
  ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 \
    "${as_nobody[@]}" prlimit --nproc=1 "$vistal" big.log \
    > no_threads.out || fail "no threads: exit status $?"
  cmp -s no_threads.out stream.out || fail "no threads: the report differs from the pipe's"
else
  echo "SKIP: a log counted without threads: needs root to run as nobody under a process limit"
fi

# Cut short while it is read: a report of what was read, never a crash.
cp big.log cut.log
"$vistal" cut.log > cut.out & pid=$!
truncate -s 1000000 cut.log
wait $pid; status=$?
[ "$status" = 0 ] || fail "a log cut short while it is read: exit status $status"
head -1 cut.out | grep -Eq '^[A-Z0-9x ,()-]+ +[0-9]+\.[0-9]{4}$' || fail "a log cut short: no report: $(head -2 cut.out)"
finish
