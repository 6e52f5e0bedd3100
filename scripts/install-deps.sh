#!/usr/bin/env bash
# Installs, on Debian, the packages listed in scripts/deps/*.txt (one a line,
# '#' starts a comment) that are not installed yet; with list names as
# arguments (`install-deps.sh examples`), only those lists. Does nothing when
# all of them are present.
set -eu
cd "$(dirname "$0")/deps"
lists=(./*.txt)
[ $# -gt 0 ] && lists=("${@/%/.txt}")
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | sort -u)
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
