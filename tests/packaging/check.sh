#!/usr/bin/env bash
# Builds the packages of a configured and built kit and checks them:
#   tests/packaging/check.sh BUILD_DIR
# cmake --install must put the programs and their man pages in place. CPack
# writes the .deb and the .tar.gz into a scratch folder; the .deb is unpacked
# there (dpkg-deb -x), must hold the three programs and their man pages and
# list the same files as the .tar.gz, and the installed programs must run on
# the examples: the microcode example gives the committed Verilog, and the
# whole example flow runs with the installed programs.
set -u
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
finish() {
  echo "packages: $passed passed, $failed failed"
  [ $failed = 0 ]
  exit
}
tools=(kelbro_verilog trelm vistal)

# cmake --install puts the programs in bin/ and the man pages in share/man/man1.
if cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" 2>&1; then
  for tool in "${tools[@]}"; do
    [ -x "$scratch/prefix/bin/$tool" ] && [ -f "$scratch/prefix/share/man/man1/$tool.1" ] && pass ||
      fail "cmake --install did not put $tool and its man page in bin/ and share/man/man1/"
  done
else
  cat "$scratch/install.log"
  fail "cmake --install failed"
fi

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack failed"
  finish
fi
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -1)
tgz=$(ls "$scratch"/pkg/*.tar.gz 2>/dev/null | head -1)
[ -n "$deb" ] && pass || fail "no .deb was written"
[ -n "$tgz" ] && pass || fail "no .tar.gz was written"
[ -n "$deb" ] && [ -n "$tgz" ] || finish
echo "built $(basename "$deb") and $(basename "$tgz")"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; finish; }
# Depends names the package of every shared library the programs need.
depends=$(dpkg-deb -f "$deb" Depends)
needed=$(for tool in "${tools[@]}"; do objdump -p "$root/usr/bin/$tool" | awk '/NEEDED/ { print $2 }'; done | sort -u)
missing=""
for library in $needed; do
  package=$(dpkg -S "*/$library" 2> /dev/null | head -n 1 | cut -d: -f1)
  [ -n "$package" ] && [[ $depends != *"$package"* ]] && missing+=" $package"
done
[[ $depends == *libc6* && -z $missing ]] && pass ||
  fail "Depends '$depends' lacks the runtime libraries:$missing"

for tool in "${tools[@]}"; do
  [ -x "$root/usr/bin/$tool" ] && pass || fail "usr/bin/$tool is not in the .deb"
  page=$root/usr/share/man/man1/$tool.1
  if [ -f "$page" ] && mandoc -Tutf8 "$page" 2>/dev/null | grep -q "^ *$tool - "; then
    pass
  else
    fail "usr/share/man/man1/$tool.1 is missing or has no NAME line for $tool"
  fi
done

# The tarball holds the same files below its top folder as the .deb below usr/.
deb_files=$(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort)
tgz_files=$(tar -tzf "$tgz" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
[ "$deb_files" = "$tgz_files" ] && pass ||
  fail "the .tar.gz and the .deb differ: $(diff <(echo "$deb_files") <(echo "$tgz_files") | tr '\n' ' ')"

# The installed programs, each with its usage text and exit status.
check_usage() {
  local tool=$1 expected_status=$2 expected_text=$3 status=0 text
  text=$("$root/usr/bin/$tool" 2>&1) || status=$?
  [ "$status" = "$expected_status" ] && [ "$text" = "$expected_text" ] && pass ||
    fail "$tool without arguments: status $status, printed '$text'"
}
check_usage kelbro_verilog 1 $'Usage:\n   kelbro <infile>'
check_usage trelm 0 $'Usage:\n    trelm  <rom file> <vhdl template>  [<vhdl output>]'
check_usage vistal 1 'Usage:  vistal <filename>'

if "$root/usr/bin/kelbro_verilog" "$repo/examples/microcode/mc_table.csv" > "$scratch/mc_rom.v" &&
   cmp -s "$scratch/mc_rom.v" "$repo/examples/microcode/mc_rom.v"; then
  pass
else
  fail "the installed kelbro_verilog does not give examples/microcode/mc_rom.v"
fi

if FLOW_OUT=$scratch/flow bash "$repo/examples/flow/run.sh" "$root/usr/bin" > "$scratch/flow.log" 2>&1; then
  pass
else
  cat "$scratch/flow.log"
  fail "the example flow fails with the installed programs"
fi
finish
