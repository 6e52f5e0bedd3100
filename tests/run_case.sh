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
# trelm's time lines show the fixed time that tests/lib.sh sets, so every
# text is compared byte for byte.
#
# KIT_RUN_PREFIX, when set, is put before the program (for example "wine").
#
# KIT_TEXT_CRLF=1 is for programs built for Windows, where standard output,
# standard error and every file opened in text mode end their lines with
# CR LF. Then each line of those must end in CR LF, and the text is compared
# with the expectation after that CR is taken away. A file of out/ that the
# program left exactly as in/ gave it is compared byte for byte as it stands.
source "$(dirname "$0")/lib.sh"
program=$1
case_dir=$(cd "$2" && pwd)
run_dir=$scratch/run
texts=$scratch/texts
mkdir "$run_dir" "$texts"

args=()
if [ -f "$case_dir/args" ]; then
  mapfile -t args < "$case_dir/args"
fi
# run_program: the program on a fresh copy of in/, its status in $status.
run_program() {
  rm -rf "$run_dir" && mkdir "$run_dir"
  if [ -d "$case_dir/in" ]; then
    cp -a "$case_dir/in/." "$run_dir/"
  fi
  status=0
  (cd "$run_dir" && run "$program" "${args[@]}" \
     > "$texts/stdout" 2> "$texts/stderr") || status=$?
}
run_program
# Wine now and then fails to start a program under load: the run ends with
# a status other than 0 and nothing on either stream, which no program of
# the kit does (each failure is a line on both). Such a run is made once
# more, and said; a program that fails so twice fails the case.
if [ -n "${KIT_RUN_PREFIX:-}" ] && [ "$status" != 0 ] && [ ! -s "$texts/stdout" ] &&
  [ ! -s "$texts/stderr" ]; then
  echo "note: $KIT_RUN_PREFIX ended with status $status and no output; the case runs once more"
  run_program
fi

# as_written FILE: sets $written to the path of FILE's text as the comparisons
# see it.
as_written() {
  written=$1
  [ "${KIT_TEXT_CRLF:-}" = 1 ] || return 0
  written=$(mktemp -p "$texts")
  from_crlf "$1" > "$written" || fail "${1#"$run_dir/"} has a line not ended by CR LF"
}

expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
[ "$status" = "$expected_status" ] ||
  fail "exit status $status, expected $expected_status"

as_written "$texts/stdout"
diff -u "$case_dir/stdout" "$written" || fail "standard output differs"
if [ -f "$case_dir/stderr" ]; then
  as_written "$texts/stderr"
  diff -u "$case_dir/stderr" "$written" || fail "standard error differs"
elif [ -s "$texts/stderr" ]; then
  fail "unexpected standard error: $(head -c 300 "$texts/stderr")"
fi

if [ -d "$case_dir/out" ]; then
  while IFS= read -r -d '' expected; do
    name=${expected#"$case_dir/out/"}
    actual=$run_dir/$name
    if [ ! -f "$actual" ]; then
      fail "file $name was not written"
      continue
    fi
    if ! { [ -f "$case_dir/in/$name" ] && cmp -s "$case_dir/in/$name" "$actual"; }; then
      as_written "$actual"
      actual=$written
    fi
    diff -u "$expected" "$actual" || fail "file $name differs"
  done < <(find "$case_dir/out" -type f -print0)
fi

finish
