#!/usr/bin/env bash
# Builds the packages of a configured and built kit and checks them:
#   tests/packaging/check.sh BUILD_DIR
# cmake --install must put the programs, their compressed man pages, the
# copyright and the changelog in place. CPack writes the .deb and the
# .tar.gz into a scratch folder; lintian must find no error and no warning
# in the .deb; the .deb is unpacked there (dpkg-deb -x), must hold the three
# programs and their man pages and list the same files as the .tar.gz, and
# the installed programs must run on the examples: the microcode example
# gives the committed Verilog, and the whole example flow runs with the
# installed programs. As root the .deb is also installed with dpkg -i (each
# program runs, man shows each page) and removed again without a trace.
# The version of the packages is the one of CMakeLists.txt, which is the
# latest entry of CHANGELOG.md.
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/lib.sh"
build=$(cd "$1" && pwd)
tools=(kelbro_verilog trelm vistal)
doc=share/doc/torvane-tools

# The version: CMakeLists.txt's, and the latest entry of the changelog.
version=$(sed -n 's/^project(torvane_tools VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
latest=$(sed -n 's/^## \([0-9.]*\) - .*/\1/p' "$repo/CHANGELOG.md" | head -n 1)
[ -n "$version" ] && [ "$version" = "$latest" ] && pass ||
  fail "CMakeLists.txt builds version '$version', CHANGELOG.md's latest entry is '$latest'"
for tool in "${tools[@]}"; do
  grep -q "^\.TH .* \"torvane-tools $version\" " "$repo/man/$tool.1" && pass ||
    fail "man/$tool.1 does not name version $version"
done

# cmake --install puts the programs in bin/, the man pages compressed in
# share/man/man1, the copyright and the changelog in share/doc/torvane-tools.
if cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" 2>&1; then
  for tool in "${tools[@]}"; do
    [ -x "$scratch/prefix/bin/$tool" ] && [ -f "$scratch/prefix/share/man/man1/$tool.1.gz" ] && pass ||
      fail "cmake --install did not put $tool and its man page in bin/ and share/man/man1/"
  done
  [ -f "$scratch/prefix/$doc/copyright" ] && [ -f "$scratch/prefix/$doc/changelog.gz" ] && pass ||
    fail "cmake --install did not put the copyright and the changelog in $doc"
else
  cat "$scratch/install.log"
  fail "cmake --install failed"
fi

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack failed"
  finish packages
fi
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -1)
tgz=$(ls "$scratch"/pkg/*.tar.gz 2>/dev/null | head -1)
[ -n "$deb" ] && pass || fail "no .deb was written"
[ -n "$tgz" ] && pass || fail "no .tar.gz was written"
[ -n "$deb" ] && [ -n "$tgz" ] || finish packages
echo "built $(basename "$deb") and $(basename "$tgz")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] && [[ $(basename "$tgz") == *-"$version"-* ]] && pass ||
  fail "the packages do not carry version $version: $(basename "$deb"), $(basename "$tgz")"

# lintian, Debian's package checker: no error and no warning.
if command -v lintian > /dev/null; then
  lintian --display-info "$deb" > "$scratch/lintian.log" 2>&1
  grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings" || pass
else
  fail "lintian is not installed"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; finish packages; }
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
  page=$root/usr/share/man/man1/$tool.1.gz
  if [ -f "$page" ] && zcat "$page" | mandoc -Tutf8 2>/dev/null | grep -q "^ *$tool - "; then
    pass
  else
    fail "usr/share/man/man1/$tool.1.gz is missing or has no NAME line for $tool"
  fi
done

# The copyright file holds the licence of LICENSE, in Debian's format; the
# changelog's latest entry is this version.
copyright=$root/usr/$doc/copyright
licence_lines=$(grep -v -e '^MIT License$' -e '^Copyright' -e '^$' "$repo/LICENSE" | sed 's/^/ /')
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -q '^License: Expat$' "$copyright" &&
  [ "$(grep -c -F -x -f <(echo "$licence_lines") "$copyright")" = "$(echo "$licence_lines" | wc -l)" ] && pass ||
  fail "the .deb's copyright file does not hold LICENSE in Debian's format"
zcat "$root/usr/$doc/changelog.gz" | head -n 1 | grep -q "^torvane-tools ($version) " && pass ||
  fail "the .deb's changelog does not start with version $version"

# The tarball holds the same files below its top folder as the .deb below
# usr/, and the same licence.
deb_files=$(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort)
tgz_files=$(tar -tzf "$tgz" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
[ "$deb_files" = "$tgz_files" ] && pass ||
  fail "the .tar.gz and the .deb differ: $(diff <(echo "$deb_files") <(echo "$tgz_files") | tr '\n' ' ')"
tar -xzf "$tgz" -C "$scratch" --wildcards '*/share/doc/torvane-tools/copyright'
cmp -s "$scratch"/torvane-tools-*/share/doc/torvane-tools/copyright "$copyright" && pass ||
  fail "the .tar.gz's copyright file is not the .deb's"

# The .tar.gz's programs are linked statically, and each runs in an empty
# root folder that holds only the program and its inputs: no C or C++
# library of this system is needed.
tar -xzf "$tgz" -C "$scratch" --wildcards '*/bin/*'
archive_bin=$(echo "$scratch"/torvane-tools-*/bin)
jail_run=(chroot)
[ "$(id -u)" = 0 ] || jail_run=(unshare --map-root-user chroot)
for tool in "${tools[@]}"; do
  file "$archive_bin/$tool" | grep -q 'statically linked' && pass ||
    fail "the .tar.gz's $tool is not statically linked: $(file "$archive_bin/$tool")"
  jail=$scratch/jail_$tool
  mkdir "$jail"
  cp "$archive_bin/$tool" "$jail/"
done
cp "$repo/examples/microcode/mc_table.csv" "$scratch/jail_kelbro_verilog/"
"${jail_run[@]}" "$scratch/jail_kelbro_verilog" /kelbro_verilog /mc_table.csv > "$scratch/jail.v" &&
  cmp -s "$scratch/jail.v" "$repo/examples/microcode/mc_rom.v" && pass ||
  fail "the .tar.gz's kelbro_verilog in an empty root folder does not give the example Verilog"
printf '\x78\xD8\xA2\xFF\x9A\x4C\x00\xF0' > "$scratch/jail_trelm/boot.bin"
cp "$repo/examples/romfill/boot_rom.vhd" "$scratch/jail_trelm/"
"${jail_run[@]}" "$scratch/jail_trelm" /trelm /boot.bin /boot_rom.vhd /filled.vhd &&
  [ "$(grep -c '^ *when "' "$scratch/jail_trelm/filled.vhd")" = 8 ] && pass ||
  fail "the .tar.gz's trelm in an empty root folder does not fill the example boot ROM"
printf '\xA9\0\0\0\xA9\0\0\0\x00\0\0\0' > "$scratch/jail_vistal/exec.log"
[ "$("${jail_run[@]}" "$scratch/jail_vistal" /vistal /exec.log | head -n 1)" = "LDA IMM       66.6667" ] &&
  pass || fail "the .tar.gz's vistal in an empty root folder does not report the example log"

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

# Installed for real with dpkg, and removed without a trace (root only).
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: dpkg -i needs root"
  finish packages
fi
if dpkg -i "$deb" > "$scratch/dpkg.log" 2>&1; then
  pass
  installed=$(dpkg -L torvane-tools)
  /usr/bin/kelbro_verilog "$repo/examples/microcode/mc_table.csv" | cmp -s - "$repo/examples/microcode/mc_rom.v" &&
    pass || fail "the installed kelbro_verilog does not give examples/microcode/mc_rom.v"
  printf '\x78\xD8\xA2\xFF\x9A\x4C\x00\xF0' > "$scratch/boot.bin"
  /usr/bin/trelm "$scratch/boot.bin" "$repo/examples/romfill/boot_rom.vhd" "$scratch/boot_rom.vhd" &&
    [ "$(grep -c '^ *when "' "$scratch/boot_rom.vhd")" = 8 ] && pass ||
    fail "the installed trelm does not fill the example boot ROM"
  printf '\xA9\0\0\0\xA9\0\0\0\x00\0\0\0' > "$scratch/exec.log"
  [ "$(/usr/bin/vistal "$scratch/exec.log" | head -n 1)" = "LDA IMM       66.6667" ] && pass ||
    fail "the installed vistal does not report the example log"
  for tool in "${tools[@]}"; do
    MANPAGER=cat man "$tool" 2> /dev/null | grep -q "^ *$tool - " && pass || fail "man $tool shows no page"
  done
  dpkg -r torvane-tools > "$scratch/dpkg-r.log" 2>&1 && pass || fail "dpkg -r failed: $(cat "$scratch/dpkg-r.log")"
  left=""
  for path in $installed; do [ -f "$path" ] && left+=" $path"; done
  [ -z "$left" ] && pass || fail "dpkg -r left files behind:$left"
else
  cat "$scratch/dpkg.log"
  fail "dpkg -i failed"
fi
finish packages
