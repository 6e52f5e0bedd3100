#!/usr/bin/env bash
# Runs one end-to-end case: run_case.sh PROGRAM CASE_DIR
#
# A case folder holds:
#   args     the arguments, one a line (no file: no arguments)
#   in/      files copied into a scratch folder, where the program runs
#   stdout   the whole expected standard output
#   status   the expected exit status (no file: 0)
#   stderr   the expected standard error (no file: it must be empty)
#   out/     files the scratch folder must hold afterwards, byte for byte
#
# A line of the form "-- trelm output.  <ctime>" is compared by its shape: the
# time must have the 24-character ctime layout, and both sides are compared
# with it replaced by "Www Mmm dd hh:mm:ss yyyy".
#
# KIT_RUN_PREFIX, when set, is put before the program (for example "wine").
set -u
program=$1
case_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

time_shape='[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9][0-9][0-9][0-9]'
normalize() {
  sed -e "s/^\([[:space:]]*-- trelm output\.  \)$time_shape\$/\1Www Mmm dd hh:mm:ss yyyy/" "$1"
}

args=()
if [ -f "$case_dir/args" ]; then
  mapfile -t args < "$case_dir/args"
fi
if [ -d "$case_dir/in" ]; then
  cp -a "$case_dir/in/." "$scratch/"
fi

status=0
(cd "$scratch" && ${KIT_RUN_PREFIX:-} "$program" "${args[@]}" \
   > "$scratch/.stdout" 2> "$scratch/.stderr") || status=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }

expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
[ "$status" = "$expected_status" ] ||
  fail "exit status $status, expected $expected_status"

if ! diff -u <(normalize "$case_dir/stdout") <(normalize "$scratch/.stdout"); then
  fail "standard output differs"
fi
if [ -f "$case_dir/stderr" ]; then
  diff -u "$case_dir/stderr" "$scratch/.stderr" || fail "standard error differs"
elif [ -s "$scratch/.stderr" ]; then
  fail "unexpected standard error: $(head -c 300 "$scratch/.stderr")"
fi

if [ -d "$case_dir/out" ]; then
  while IFS= read -r -d '' expected; do
    name=${expected#"$case_dir/out/"}
    if [ ! -f "$scratch/$name" ]; then
      fail "file $name was not written"
    elif ! diff -u <(normalize "$expected") <(normalize "$scratch/$name"); then
      fail "file $name differs"
    fi
  done < <(find "$case_dir/out" -type f -print0)
fi

exit $failed
