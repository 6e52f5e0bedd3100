#!/usr/bin/env bash
# How trelm treats the files around it: in-place reruns, symbolic links,
# permission bits, devices and pipes, failed writes, and outputs that cannot
# be replaced (tests/faults/trelm_output_kinds.sh has every kind of output
# and interrupted runs). Usage: files.sh TRELM
set -u
trelm=$(realpath "$1")
scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
fixture=$(cd "$(dirname "$0")/three_words" && pwd)
cd "$scratch"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Runs trelm; sets $out (its standard output) and $status.
run() { out=$("$trelm" "$@" 2>&1); status=$?; }
expect() {  # expect STATUS STDOUT DESCRIPTION
  [ "$status" = "$1" ] && [ "$out" = "$2" ] ||
    fail "$3: status $status, output '$out' (expected $1, '$2')"
}
without_time() { sed 's/-- trelm output\.  .*/-- trelm output./' "$1"; }
no_staging_left() {
  leftovers=$(find . -name '.trelm-*')
  [ -z "$leftovers" ] || fail "$1: staging files left: $leftovers"
}

# A three-byte image, a template for it and the filled text, its time line
# as without_time leaves it.
cp "$fixture/rom.bin" "$fixture/template.vhd" .
cp "$fixture/filled.vhd" expected.vhd

# In place, twice: the second run drops the first table and writes the same.
cp template.vhd inplace.vhd
run rom.bin inplace.vhd; expect 0 "" "first in-place run"
cp inplace.vhd first.vhd
sleep 1.1
run rom.bin inplace.vhd; expect 0 "" "second in-place run"
cmp -s <(without_time first.vhd) <(without_time inplace.vhd) || fail "rerun changed more than the time"
cmp -s <(without_time inplace.vhd) expected.vhd || fail "in-place result differs from the expected text"
cmp -s first.vhd inplace.vhd && fail "rerun did not write a new time line"
no_staging_left "in-place runs"

# The output's permission bits are kept.
cp template.vhd modes.vhd; chmod 751 modes.vhd
run rom.bin modes.vhd; expect 0 "" "run on a file with mode 751"
[ "$(stat -c %a modes.vhd)" = 751 ] || fail "mode became $(stat -c %a modes.vhd)"

# A symbolic link stays a link; its target gets the new text.
mkdir real; cp template.vhd real/target.vhd; ln -s real/target.vhd link.vhd
run rom.bin link.vhd; expect 0 "" "run through a link"
[ -L link.vhd ] || fail "the link was replaced by a file"
cmp -s <(without_time real/target.vhd) expected.vhd || fail "the link's target was not filled"
ln -s real/new.vhd dangling.vhd
run rom.bin template.vhd dangling.vhd; expect 0 "" "output through a dangling link"
[ -L dangling.vhd ] && cmp -s <(without_time real/new.vhd) expected.vhd ||
  fail "a dangling link's target was not created"
no_staging_left "links"

# Devices are written to, never replaced; a failed write is an error.
run rom.bin template.vhd /dev/null; expect 0 "" "output to /dev/null"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
run rom.bin template.vhd /dev/full; expect 1 "Error:  Can't write '/dev/full'." "output to /dev/full"
[ -c /dev/full ] || fail "/dev/full is no longer a device"
out=$("$trelm" rom.bin template.vhd /dev/stdout); status=$?
[ "$status" = 0 ] && cmp -s <(printf '%s\n' "$out" | without_time /dev/stdin) expected.vhd ||
  fail "output to /dev/stdout: status $status"

# An image read from a pipe is counted as it is read.
printf 'old\n' > piped.vhd
out=$(printf '\x01\x02\x03' | "$trelm" /dev/stdin template.vhd piped.vhd); status=$?
expect 0 "" "image from a pipe"
cmp -s <(without_time piped.vhd) expected.vhd || fail "image from a pipe: wrong table"
printf 'old\n' > piped.vhd
out=$(printf '\x01\x02\x03\x04\x05\x06' | "$trelm" /dev/stdin template.vhd piped.vhd); status=$?
expect 1 "Error:  ROM image '/dev/stdin' has more than 4 words, more than 2 address bits can count (4)." \
  "too big an image from a pipe"
[ "$(cat piped.vhd)" = old ] || fail "too big an image from a pipe changed the output"
no_staging_left "pipes"

# As an ordinary user: a read-only output is refused as before, and where no
# file can be made beside the output it is rewritten directly.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
mkdir user; cp "$trelm" user/trelm; cp rom.bin template.vhd user/
printf 'read-only\n' > user/readonly.vhd; chmod 444 user/readonly.vhd
mkdir user/locked; printf 'old\n' > user/locked/out.vhd; chmod 666 user/locked/out.vhd
[ "$(id -u)" = 0 ] && chown -R nobody user && chown root user/locked
chmod 555 user/locked; chmod 777 user
out=$(cd user && "${as_user[@]}" ./trelm rom.bin template.vhd readonly.vhd); status=$?
expect 1 "Error opening 'readonly.vhd'." "read-only output"
[ "$(cat user/readonly.vhd)" = read-only ] || fail "the read-only output was changed"
out=$(cd user && "${as_user[@]}" ./trelm rom.bin template.vhd locked/out.vhd); status=$?
expect 0 "" "output in a folder that takes no new file"
cmp -s <(without_time user/locked/out.vhd) expected.vhd || fail "the locked folder's output was not filled"
out=$(cd user && "${as_user[@]}" ./trelm rom.bin template.vhd locked/new.vhd); status=$?
expect 1 "Error opening 'locked/new.vhd'." "new output in a folder that takes no new file"
no_staging_left "ordinary user"

exit $failed
