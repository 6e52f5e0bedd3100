#!/usr/bin/env bash
# Builds the Windows .zip of a cross-built kit and checks it:
#   tests/packaging/windows_zip.sh WINDOWS_BUILD_DIR
# The zip must hold exactly the three programs, their manuals as HTML, README
# and LICENSE, carry the version of CMakeLists.txt, and each program must run
# from a fresh folder it was unzipped into, under wine, on the examples.
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/lib.sh"
use_wine
build=$(cd "$1" && pwd)

version=$(sed -n 's/^project(torvane_tools VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack failed"
  finish "windows zip"
fi
zip=$(ls "$scratch"/pkg/*.zip 2> /dev/null | head -n 1)
[ -n "$zip" ] || { fail "no .zip was written"; finish "windows zip"; }
[ "$(basename "$zip")" = "torvane-tools-$version-windows-x86_64.zip" ] && pass ||
  fail "the zip $(basename "$zip") does not carry version $version"

expected="LICENSE
README.md
kelbro_verilog.exe
manual/kelbro_verilog.html
manual/trelm.html
manual/vistal.html
trelm.exe
vistal.exe"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
[ "$listed" = "$expected" ] && pass || fail "the zip holds: $(echo "$listed" | tr '\n' ' ')"

mkdir "$scratch/fresh"
unzip -q "$zip" -d "$scratch/fresh" || { fail "unzip failed"; finish "windows zip"; }
kit=$(echo "$scratch"/fresh/*/)
cmp -s "$kit/LICENSE" "$repo/LICENSE" && pass || fail "the zip's LICENSE is not the repository's"
for page in kelbro_verilog trelm vistal; do
  grep -q "<html" "$kit/manual/$page.html" && grep -q "$page" "$kit/manual/$page.html" && pass ||
    fail "manual/$page.html is no HTML manual of $page"
done

start_wine_session "$scratch/wineboot.log" || die "windows zip: the wine prefix could not be made"
cd "$scratch"
cp "$repo/examples/microcode/mc_table.csv" "$repo/examples/romfill/boot_rom.vhd" .
wine "$kit/kelbro_verilog.exe" mc_table.csv > mc_rom.crlf 2> /dev/null &&
  from_crlf mc_rom.crlf | cmp -s - "$repo/examples/microcode/mc_rom.v" && pass ||
  fail "kelbro_verilog.exe from the zip does not give examples/microcode/mc_rom.v"
printf '\x78\xD8\xA2\xFF\x9A\x4C\x00\xF0' > boot.bin
wine "$kit/trelm.exe" boot.bin boot_rom.vhd filled.vhd > /dev/null 2>&1 &&
  [ "$(grep -c '^ *when "' filled.vhd)" = 8 ] && pass ||
  fail "trelm.exe from the zip does not fill the example boot ROM"
printf '\xA9\0\0\0\xA9\0\0\0\x00\0\0\0' > exec.log
[ "$(wine "$kit/vistal.exe" exec.log 2> /dev/null | from_crlf /dev/stdin | head -n 1)" = "LDA IMM       66.6667" ] &&
  pass || fail "vistal.exe from the zip does not report the example log"
finish "windows zip"
