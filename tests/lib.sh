# Shared by the fault tests (sourced): a scratch folder that every path of
# the test removes again, mounts in it undone first, and the bookkeeping of
# failed checks. A test ends with `finish`.
set -u
scratch=$(mktemp -d)
chmod 755 "$scratch"  # other users (nobody) reach the files in it
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null; done
  chmod -R u+rwX "$scratch" 2> /dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }
finish() { exit "$failed"; }

# run_tool OUT_PREFIX COMMAND...: runs the command in $scratch, its standard
# output in OUT_PREFIX.stdout, standard error in OUT_PREFIX.stderr and its
# exit status in $status.
run_tool() {
  local prefix=$1
  shift
  status=0
  (cd "$scratch" && "$@") > "$prefix.stdout" 2> "$prefix.stderr" || status=$?
}

# expect_failure NAME OUT_PREFIX [EXACT_LINE]: the last run_tool ended with
# exit status 1 and printed one line on standard output (EXACT_LINE when
# given, else any line that starts with "Error"), and the same line on
# standard error.
expect_failure() {
  local name=$1 prefix=$2
  [ "$status" = 1 ] || fail "$name: exit status $status, expected 1"
  local lines
  lines=$(wc -l < "$prefix.stdout")
  [ "$lines" = 1 ] || fail "$name: $lines lines on standard output, expected one: $(head -c 300 "$prefix.stdout")"
  if [ $# -ge 3 ]; then
    [ "$(cat "$prefix.stdout")" = "$3" ] || fail "$name: printed '$(cat "$prefix.stdout")', expected '$3'"
  else
    grep -q '^Error' "$prefix.stdout" || fail "$name: printed '$(cat "$prefix.stdout")', expected an error line"
  fi
  cmp -s "$prefix.stdout" "$prefix.stderr" ||
    fail "$name: standard error is not the message: $(head -c 300 "$prefix.stderr")"
}

# same_file NAME EXPECTED ACTUAL: byte for byte.
same_file() {
  cmp -s "$2" "$3" || fail "$1: $3 is not byte for byte as before"
}

# Mounting needs root; without it a test that needs mounts is skipped
# (exit status 77, reported as skipped by CTest).
need_root() {
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root for mount and for running as another user"
    exit 77
  fi
}
