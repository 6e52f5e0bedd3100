# The prelude of trelm's suites (sourced first, with the suite's arguments):
# the test prelude, a scratch copy of trelm as $trelm, a temporary folder of
# the test's own, and the three-word fixture in the scratch folder: rom.bin,
# template.vhd, t.vhd with its copy t.orig, and the filled text
# filled.expected, which `filled` compares with.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
trelm=$(program_copy "$1")
fixture=$(cd "$(dirname "${BASH_SOURCE[0]}")/three_words" && pwd)
cd "$scratch"
use_own_temporary_folder

cp "$fixture/rom.bin" "$fixture/template.vhd" .
cp template.vhd t.vhd
cp t.vhd t.orig
cp "$fixture/filled.vhd" filled.expected

# filled NAME FILE [PREFIX_FILE]: FILE holds the filled text, after PREFIX_FILE's text.
filled() {
  local expected=filled.expected
  if [ $# -ge 3 ]; then cat "$3" filled.expected > filled.with_prefix; expected=filled.with_prefix; fi
  cmp -s "$2" "$expected" || fail "$1: $2 does not hold the filled text"
}
