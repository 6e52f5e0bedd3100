#!/usr/bin/env bash
# waits.sh VISTAL: a log counted in pieces on several threads, with standard
# error on a file, costs no sleep and no wait with a time limit: the main
# thread waits on the counting threads alone (strace sees every call).
# A sanitizer's runtime has threads and waits of its own: skipped there.
source "$(dirname "$0")/../lib.sh"
vistal=$(realpath "$1")
cd "$scratch"
if [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ]; then
  echo "SKIP: a sanitized build waits in its own runtime"
  exit 77
fi
command -v strace > /dev/null || die "strace is not installed"

head -c $((64 * 1048576)) /dev/zero > big.log
strace -f -qq -e trace=nanosleep,clock_nanosleep,futex,poll,ppoll,select,pselect6 -o calls.txt \
  "$vistal" big.log > report.out 2> report.err || fail "exit status $?"
[ "$(head -n 1 report.out)" = "BRK IMP      100.0000" ] || fail "the report: $(head -n 1 report.out)"
timed=$(grep -E 'nanosleep|poll|select|futex\(.*\{tv_sec' calls.txt | head -n 3)
[ -z "$timed" ] || fail "vistal slept or waited with a time limit: $timed"
finish
