#!/usr/bin/env bash
# testbench_file.sh KELBRO_VERILOG TABLE: the testbench is replaced whole or
# not at all. Runs at once with tables of their own on one testbench leave
# one run's whole testbench and no staging file; standard output, through a
# link or as the file it is redirected to, is refused; a run whose standard
# output fails, or whose testbench may not be written, leaves the file as
# it was; a link to the testbench stays a link.
source "$(dirname "$0")/../lib.sh"
kelbro=$(program_copy "$1")  # nobody runs it too
table=$(realpath "$2")
cd "$scratch"

# 10 tables, each with an ALU_OP value of its own, each with its testbench.
for i in $(seq 10); do
  awk -F, -v OFS=, -v i="$i" '$1 == "" && $14 == 1 && $15 == "INC" { $15 = "INC" i } { print }' "$table" > "t$i.csv"
  "$kelbro" --testbench "own$i.v" "t$i.csv" > /dev/null 2>&1 || die "table $i: the run failed"
done
for round in $(seq 5); do
  for i in $(seq 10); do "$kelbro" --testbench shared.v "t$i.csv" > /dev/null 2>&1 & done
  wait
  whole=false
  for i in $(seq 10); do cmp -s shared.v "own$i.v" && whole=true; done
  $whole || fail "round $round: the testbench is no run's whole testbench"
  [ -z "$(find . -name '.kelbro-testbench-*')" ] || fail "round $round: a staging file was left"
done

# expect_refused WHAT STATUS MESSAGE OUTPUT: the run failed with MESSAGE.
expect_refused() {
  [ "$2" = 1 ] && grep -qxF "$3" "$4" || fail "$1: status $2, printed '$(head -c 300 "$4")'"
}
ln -s /dev/stdout stdout.v
status=0
"$kelbro" --testbench stdout.v "$table" > refused.txt 2> /dev/null || status=$?
expect_refused "a link to /dev/stdout" "$status" "Error:  the testbench 'stdout.v' is standard output." refused.txt
cp own1.v redirected.v
status=0
"$kelbro" --testbench redirected.v "$table" >> redirected.v 2> /dev/null || status=$?
head -c "$(stat -c %s own1.v)" redirected.v | cmp -s - own1.v || fail "the redirected testbench changed"
grep -qxF "Error:  the testbench 'redirected.v' is standard output." redirected.v ||
  fail "a testbench that is standard output was not refused (status $status)"

# A full standard output, or a testbench that may not be written in a
# folder that takes no file (run as nobody when the tests run as root, whom
# no mode stops): the run fails, and the testbench stays as it was.
cp own1.v kept.v
status=0
"$kelbro" --testbench kept.v t2.csv > /dev/full 2> full.err || status=$?
[ "$status" = 1 ] && cmp -s kept.v own1.v || fail "a full standard output: status $status, the testbench changed"
user=()
$is_root && user=("${as_nobody[@]}")
mkdir shut && cp own1.v shut/tb.v && chmod 555 shut
status=0
"${user[@]}" "$kelbro" --testbench shut/tb.v t2.csv > /dev/null 2> shut.err || status=$?
chmod 755 shut
[ "$status" = 1 ] && cmp -s shut/tb.v own1.v ||
  fail "a testbench that may not be written: status $status, $(cmp shut/tb.v own1.v)"

# A link to the testbench stays a link; the file it names gets the text.
cp own1.v target.v && ln -s target.v link.v
"$kelbro" --testbench link.v t2.csv > /dev/null 2>&1 || fail "the run through a link failed"
[ -L link.v ] && cmp -s target.v own2.v || fail "the link was replaced, or its file did not get the testbench"
finish
