#!/usr/bin/env bash
# time_line.sh TRELM: the exact time line. With SOURCE_DATE_EPOCH set it
# shows that time in UTC, so that two runs a second apart write the same
# bytes; a value that is no number of seconds in range is refused before
# any file is touched. KIT_RUN_PREFIX, when set, is put before trelm (for
# example "wine"), whose text files then end their lines with CR LF.
source "$(dirname "$0")/../lib.sh"
trelm=$(realpath "$1")
cd "$scratch"
plain() { tr -d '\r' < "$1"; }
printf '\x5a' > rom.bin
printf -- '--addrbits 2\n--databits 8\n  --start_of_rom\n  --end_of_rom\n' > t.vhd

# value | expected time line
while IFS='|' read -r value line; do
  SOURCE_DATE_EPOCH=$value run "$trelm" rom.bin t.vhd out.vhd > run.out 2>&1 ||
    fail "SOURCE_DATE_EPOCH=$value: exit status $?"
  [ "$(plain out.vhd | sed -n 4p)" = "  -- trelm output.  $line" ] ||
    fail "SOURCE_DATE_EPOCH=$value: time line '$(plain out.vhd | sed -n 4p)'"
done << EOF_ROWS
0|Thu Jan  1 00:00:00 1970
951782400|Tue Feb 29 00:00:00 2000
253402300799|Fri Dec 31 23:59:59 9999
EOF_ROWS

SOURCE_DATE_EPOCH=1700000000 run "$trelm" rom.bin t.vhd first.vhd > /dev/null 2>&1
sleep 1.1
SOURCE_DATE_EPOCH=1700000000 run "$trelm" rom.bin t.vhd second.vhd > /dev/null 2>&1
cmp -s first.vhd second.vhd || fail "two runs a second apart differ"

# Refused values leave the output as it was; an empty value is no value.
printf 'old\n' > kept.vhd
for value in x -1 1e9 ' 5' 253402300800 18446744073709551621 99999999999999999999999; do
  status=0
  SOURCE_DATE_EPOCH=$value run "$trelm" rom.bin t.vhd kept.vhd > bad.out 2> bad.err || status=$?
  [ "$status" = 1 ] && [ "$(plain bad.out)" = \
    "Error:  SOURCE_DATE_EPOCH is not a number of seconds from 0 to 253402300799." ] ||
    fail "SOURCE_DATE_EPOCH='$value': status $status, printed '$(plain bad.out)'"
  [ "$(plain bad.err)" = "trelm: error: SOURCE_DATE_EPOCH is not a number of seconds from 0 to 253402300799." ] ||
    fail "SOURCE_DATE_EPOCH='$value': said '$(plain bad.err)' on standard error"
  [ "$(plain kept.vhd)" = old ] || fail "SOURCE_DATE_EPOCH='$value': the output changed"
done
# Unset or empty, the time line shows the local time of the run: a model
# filled in place again a second later gets a new one.
SOURCE_DATE_EPOCH= run "$trelm" rom.bin t.vhd empty.vhd > /dev/null 2>&1 ||
  fail "empty SOURCE_DATE_EPOCH: exit status $?"
plain empty.vhd | sed -n 4p | grep -q "trelm output.  Thu Jan  1 00:00:00 1970" &&
  fail "empty SOURCE_DATE_EPOCH was taken for 0"
cp t.vhd clock.vhd
(unset SOURCE_DATE_EPOCH; run "$trelm" rom.bin clock.vhd > /dev/null 2>&1) || fail "clock run: exit status $?"
cp clock.vhd clock.first
sleep 1.1
(unset SOURCE_DATE_EPOCH; run "$trelm" rom.bin clock.vhd > /dev/null 2>&1) || fail "clock rerun: exit status $?"
plain clock.vhd | sed -n 4p |
  grep -Eq '^  -- trelm output\.  [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}$' ||
  fail "the clock's time line: '$(plain clock.vhd | sed -n 4p)'"
cmp -s clock.first clock.vhd && fail "a rerun in place a second later wrote the same time line"

# The clock on a day that has one digit, where the C libraries of the two
# platforms lay the day out apart, and on a day of two: the clock set with
# faketime. The Windows programs are covered by the unit table instead,
# which runs under wine: wine's clock is not the one faketime sets.
if [ -z "${KIT_RUN_PREFIX:-}" ]; then
  command -v faketime > /dev/null || die "faketime is not installed"
  # (faketime is preloaded, so AddressSanitizer's runtime is not the first library.)
  while IFS='|' read -r clock line; do
    cp t.vhd day.vhd
    (unset SOURCE_DATE_EPOCH; ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0 TZ=UTC \
       faketime -f "$clock" "$trelm" rom.bin day.vhd > /dev/null 2>&1) ||
      fail "clock at $clock: exit status $?"
    [ "$(sed -n 4p day.vhd)" = "  -- trelm output.  $line" ] ||
      fail "clock at $clock: time line '$(sed -n 4p day.vhd)'"
  done << EOF_ROWS
2027-01-02 19:04:40|Sat Jan  2 19:04:40 2027
2028-02-09 07:08:09|Wed Feb  9 07:08:09 2028
2027-01-12 00:00:00|Tue Jan 12 00:00:00 2027
EOF_ROWS
fi
finish
