#!/usr/bin/env bash
# chart.sh VISTAL ROM: the chart of --svg, read by real tools. A log of 60
# opcodes (each ran a number of times of its own) is charted with the
# ROM's cycles and a baseline: the file is well-formed XML (xmllint) with
# no script and no external resource, renders to a PNG (rsvg-convert), and
# its 32 bars and the bar of the rest carry the names and shares that the
# comma-separated report gives them, the rest as the sum of the others.
source "$(dirname "$0")/../lib.sh"
vistal=$(realpath "$1")
rom=$(realpath "$2")
for tool in xmllint rsvg-convert perl; do
  command -v "$tool" > /dev/null || die "$tool is not installed"
done
cd "$scratch"
# Opcode 4k+1 (k = 0..59: ORA (IND,X), ..., some the 6502 does not define)
# ran k+1 times; the baseline is every opcode once.
perl -e 'for my $k (0 .. 59) { print pack("C4", 4 * $k + 1, 0, 0, 0) x ($k + 1) }' > run.log
perl -e 'print pack("C4", $_, 0, 0, 0) for 0 .. 255' > base.log
"$vistal" --csv base.log > base.csv 2> /dev/null || die "the baseline report failed"
status=0
"$vistal" --csv --microcode "$rom" --baseline base.csv --threshold 100 run.log > run.csv 2> /dev/null ||
  status=$?
[ "$status" = 0 ] || die "the report failed with status $status"
"$vistal" --svg chart.svg --microcode "$rom" --baseline base.csv --threshold 100 run.log \
  > /dev/null 2>&1 || die "the chart run failed"

xmllint --noout chart.svg 2> xmllint.log || fail "xmllint: $(head -3 xmllint.log)"
grep -qi '<script\|href=\|url(' chart.svg && fail "the chart holds a script or an external resource"
rsvg-convert -o chart.png chart.svg 2> rsvg.log || fail "rsvg-convert: $(head -3 rsvg.log)"
[ -s chart.png ] && [ -z "$(cat rsvg.log)" ] || fail "rsvg-convert wrote no PNG, or warned"

# The bars as "NAME EXECUTIONS [CYCLES]", from the chart's text after its
# two heading lines, and as the report gives them.
grep -o '<text[^>]*>[^<]*</text>' chart.svg | sed 's/<[^>]*>//g' | tail -n +3 |
  awk '/^[0-9]+\.[0-9]+$/ { line = line " " $0; next } { if (line != "") print line; line = $0 } END { print line }' \
  > bars.txt
perl -MText::ParseWords -ne '
  next if $. == 1;
  my @f = parse_line(",", 0, $_); chomp @f;
  next if $f[0] eq "total" || $f[3] == 0;
  my $name = $f[1] eq "" ? "0x$f[0]" : "$f[1] $f[2]";
  if (++$n <= 32) { print "$name $f[4]", ($f[7] eq "" ? "" : " $f[7]"), "\n"; next }
  $rest += $f[4]; $cycles += $f[7];
  END { printf "rest %.4f %.4f\n", $rest, $cycles }' run.csv > report.txt
head -32 bars.txt > bars_top.txt
head -32 report.txt > report_top.txt
diff -u report_top.txt bars_top.txt > top.diff || fail "the bars differ from the report: $(head -12 top.diff)"
[ "$(wc -l < bars.txt)" = 33 ] || fail "the chart has $(wc -l < bars.txt) bars, not 32 and the rest"
read -r _ rest_report cycles_report < <(tail -1 report.txt)
read -r name rest_chart cycles_chart < <(tail -1 bars.txt)
[ "$name" = rest ] &&
  awk -v a="$rest_report" -v b="$rest_chart" -v c="$cycles_report" -v d="$cycles_chart" \
    'BEGIN { exit !((a - b) ^ 2 < 0.0001 ^ 2 * 900 && (c - d) ^ 2 < 0.0001 ^ 2 * 900) }' ||
  fail "the rest is '$name $rest_chart $cycles_chart', the report's others sum to $rest_report $cycles_report"
finish
