#!/usr/bin/env bash
# diagnostics.sh TESTS_DIR: every failure and warning that an end-to-end
# case expects on standard error is in the form that editors and make logs
# read (FILE:LINE: error: TEXT, FILE: warning: TEXT, PROGRAM: error: TEXT),
# usage texts aside; and a failing case's standard output is today's one
# line ("Error..." or the usage text). Status 2 (vistal's moves from a
# baseline) is a report, not a failure.
source "$(dirname "$0")/../lib.sh"
tests=$(realpath "$1")
checked=0
for case_dir in "$tests"/*/cases/*/; do
  case_dir=${case_dir%/}
  name=${case_dir#"$tests/"}
  if [ -f "$case_dir/status" ] && [ "$(cat "$case_dir/status")" != 2 ] &&
    ! grep -q '^Usage:' "$case_dir/stdout"; then
    [ "$(wc -l < "$case_dir/stdout")" = 1 ] && grep -q '^Error' "$case_dir/stdout" ||
      fail "$name: standard output is no one failure line"
    [ -s "$case_dir/stderr" ] || fail "$name: a failure with nothing on standard error"
  fi
  [ -f "$case_dir/stderr" ] && ! grep -q '^Usage:' "$case_dir/stderr" || continue
  bad=$(grep -cvE "$DIAGNOSTIC" "$case_dir/stderr")
  [ "$bad" = 0 ] || fail "$name: $bad lines of standard error are no diagnostic: $(grep -vE "$DIAGNOSTIC" "$case_dir/stderr" | head -n 1)"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || fail "no case with standard error found in $tests"
finish
