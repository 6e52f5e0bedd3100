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
#
# KIT_TEXT_CRLF=1 is for programs built for Windows, where standard output,
# standard error and every file opened in text mode end their lines with
# CR LF. Then each line of those must end in CR LF, and the text is compared
# with the expectation after that CR is taken away. A file of out/ that the
# program left exactly as in/ gave it is compared byte for byte as it stands.
set -u
program=$1
case_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d)
texts=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch" "$texts"' EXIT

time_shape='[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9][0-9][0-9][0-9]'
normalize() {
  sed -e "s/^\([[:space:]]*-- trelm output\.  \)$time_shape\$/\1Www Mmm dd hh:mm:ss yyyy/" "$1"
}

# Copies text written with CR LF line ends to $2 with LF line ends; fails
# when a line feed in it has no carriage return before it.
from_crlf() {
  perl -0777 -ne 'exit 1 if /(?<!\r)\n/; s/\r\n/\n/g; print' "$1" > "$2"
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

# as_written FILE: sets $written to the path of FILE's text as the comparisons
# see it.
as_written() {
  written=$1
  [ "${KIT_TEXT_CRLF:-}" = 1 ] || return 0
  written=$(mktemp -p "$texts")
  from_crlf "$1" "$written" || fail "${1#"$scratch/"} has a line not ended by CR LF"
}

expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
[ "$status" = "$expected_status" ] ||
  fail "exit status $status, expected $expected_status"

as_written "$scratch/.stdout"
if ! diff -u <(normalize "$case_dir/stdout") <(normalize "$written"); then
  fail "standard output differs"
fi
if [ -f "$case_dir/stderr" ]; then
  as_written "$scratch/.stderr"
  diff -u "$case_dir/stderr" "$written" || fail "standard error differs"
elif [ -s "$scratch/.stderr" ]; then
  fail "unexpected standard error: $(head -c 300 "$scratch/.stderr")"
fi

if [ -d "$case_dir/out" ]; then
  while IFS= read -r -d '' expected; do
    name=${expected#"$case_dir/out/"}
    actual=$scratch/$name
    if [ ! -f "$actual" ]; then
      fail "file $name was not written"
      continue
    fi
    if ! { [ -f "$case_dir/in/$name" ] && cmp -s "$case_dir/in/$name" "$actual"; }; then
      as_written "$actual"
      actual=$written
    fi
    if ! diff -u <(normalize "$expected") <(normalize "$actual"); then
      fail "file $name differs"
    fi
  done < <(find "$case_dir/out" -type f -print0)
fi

exit $failed
