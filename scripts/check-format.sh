#!/usr/bin/env bash
# Every tracked C++ file (*.cc, *.h) is laid out as .clang-format says, by
# the clang-format of Debian bookworm (14), which scripts/install-deps.sh
# installs; another version may lay some lines out otherwise, and is named.
# Prints each place that differs and fails; `clang-format -i FILE` mends it.
set -eu
cd "$(dirname "$0")/.."
expected=14
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$version" != "$expected" ]; then
  echo "note: clang-format ${version:-of unknown version} here, not $expected as the layout was checked with"
fi
mapfile -t files < <(git ls-files '*.cc' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no C++ files found by git ls-files"; exit 1; }
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "FAIL: C++ files off .clang-format (clang-format -i FILE mends them)"
  exit 1
fi
echo "format: ${#files[@]} C++ files as .clang-format lays them out"
