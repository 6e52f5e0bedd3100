#!/usr/bin/env bash
# Installs, on Debian, the packages that building and testing the kit need
# and that are not there yet. Does nothing when all of them are present.
set -eu
packages=(
  cmake g++ make libgtest-dev            # build and unit tests
  iverilog yosys verilator ghdl          # checks of the generated HDL
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
