# The prelude of every test script (sourced): a scratch folder that every
# path of the test removes again (mounts in it undone first), the
# bookkeeping of failed checks, a fixed time for trelm's time lines, a wine
# prefix of the test's own where one is needed, and helpers to run a tool
# and compare what it wrote. A test ends with `finish`.
set -u
scratch=$(mktemp -d)
chmod 755 "$scratch"  # other users (nobody) reach the files in it
mounts=()
wine_started=false
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null; done
  $wine_started && { wineserver -k 2> /dev/null || true; }
  chmod -R u+rwX "$scratch" 2> /dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Every table trelm writes shows this time (2026-01-01 00:00:00 UTC), so
# that its output is compared byte for byte; only the time-line test runs
# it with the clock.
export SOURCE_DATE_EPOCH=1767225600

# fail records a failed check and goes on; die stops the test at once, where
# going on makes no sense (a netlist that was not written); pass counts a
# check that held, for a test that reports its counts. finish [NAME] ends
# the test, with NAME first saying "NAME: P passed, F failed": status 0
# when no check failed, else 1.
failed=0
passed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
die() { echo "FAIL: $*"; exit 1; }
pass() { passed=$((passed + 1)); }
finish() {
  [ $# -gt 0 ] && echo "$1: $passed passed, $failed failed"
  exit $((failed > 0))
}

# from_crlf FILE: FILE's text with CR LF line ends made LF, on standard
# output; status 1 when a line feed in it has no carriage return before it.
from_crlf() { perl -0777 -ne 'exit 1 if /(?<!\r)\n/; s/\r\n/\n/g; print' "$1"; }

# use_wine: runs wine headless in a prefix in the scratch folder, unless the
# caller already gave one (the Windows run makes one for all its tests).
# Wine turns the UTF-8 names of the Unix side into the ANSI code page only in
# a UTF-8 locale; C.UTF-8 gives code page 1252, as a Western Windows has.
use_wine() {
  export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  [ -n "${WINEPREFIX:-}" ] && return
  export WINEPREFIX=$scratch/wine
  wine_started=true
}

# start_wine_session LOG: makes the prefix (its messages in LOG) and starts
# Wine's server and its system processes (services, winedevice, plugplay,
# rpcss) here, with standard streams of their own, to run until the test
# ends. Else the first program a test runs under wine starts them, and they
# keep that program's standard error open as their own for the rest of the
# run: that program's result then depends on what they write and when they
# are up, and which program it is is a race between parallel tests.
start_wine_session() {
  wine wineboot --init > "$1" 2>&1 < /dev/null || { cat "$1"; return 1; }
  wineserver -w
  wineserver -p < /dev/null > /dev/null 2>&1
  wine cmd /c exit < /dev/null > /dev/null 2>&1
}

# run COMMAND...: runs the command, with KIT_RUN_PREFIX before it when that
# is set (for example "wine" for the Windows programs).
run() { ${KIT_RUN_PREFIX:-} "$@"; }

# run_tool OUT_PREFIX COMMAND...: runs the command in $scratch, its standard
# output in OUT_PREFIX.stdout, standard error in OUT_PREFIX.stderr and its
# exit status in $status.
run_tool() {
  local prefix=$1
  shift
  status=0
  (cd "$scratch" && "$@") > "$prefix.stdout" 2> "$prefix.stderr" || status=$?
}

# DIAGNOSTIC: the form of a failure or warning on standard error.
DIAGNOSTIC='^[^:]+(:[0-9]+)?: (error|warning|note): '

# expect_failure NAME OUT_PREFIX [EXACT_LINE [EXACT_DIAGNOSTIC]]: the last
# run_tool ended with exit status 1 and printed one line on standard output
# (EXACT_LINE when given, else any line that starts with "Error"), and on
# standard error the failure as a diagnostic (EXACT_DIAGNOSTIC when given).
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
  lines=$(wc -l < "$prefix.stderr")
  [ "$lines" = 1 ] && grep -Eq "$DIAGNOSTIC" "$prefix.stderr" ||
    fail "$name: standard error is no one diagnostic: $(head -c 300 "$prefix.stderr")"
  if [ $# -ge 4 ]; then
    [ "$(cat "$prefix.stderr")" = "$4" ] || fail "$name: said '$(cat "$prefix.stderr")', expected '$4'"
  fi
}

# same_file NAME EXPECTED ACTUAL: byte for byte.
same_file() {
  cmp -s "$2" "$3" || fail "$1: $3 is not byte for byte as before"
}

# no_trelm_files_left NAME [FOLDER]: no staging file, kept copy or image
# copy of trelm's is left in FOLDER (default: the scratch folder).
no_trelm_files_left() {
  local left
  left=$(find "${2:-$scratch}" -name '.trelm-*' | head -n 3)
  [ -z "$left" ] || fail "$1: left $left"
}

# expect_result NAME STATUS MESSAGE: the last run_tool's (into NAME) exit
# status and whole standard output, and no file of trelm's left.
expect_result() {
  [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2"
  [ "$(cat "$1.stdout")" = "$3" ] || fail "$1: printed '$(cat "$1.stdout")', expected '$3'"
  no_trelm_files_left "$1"
}

skip() { echo "SKIP: $*"; }

# Rows that run a program as another user (nobody) need root.
is_root=false
[ "$(id -u)" = 0 ] && is_root=true
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# program_copy PATH: copies the program at PATH into the scratch folder and
# prints the copy's path. A test that runs a program as nobody runs this
# copy: the checkout may lie in a folder that nobody cannot enter (a home of
# mode 0700, a folder of mktemp -d).
program_copy() {
  mkdir -p "$scratch/programs"
  cp "$1" "$scratch/programs/" || die "cannot copy $1 into the scratch folder"
  echo "$scratch/programs/$(basename "$1")"
}

# use_own_temporary_folder: TMPDIR in the scratch folder, open to every user
# as /tmp is, so that the temporary files of the programs under test stay
# apart from other tests' and are checked there.
use_own_temporary_folder() {
  export TMPDIR=$scratch/tmp
  mkdir -m 1777 "$TMPDIR"
}

# Mounting needs root; without it a test that needs mounts is skipped
# (exit status 77, reported as skipped by CTest).
need_root() {
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root for mount and for running as another user"
    exit 77
  fi
}
