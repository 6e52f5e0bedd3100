#!/usr/bin/env bash
# The layout of the C++ files; then the optimised build; unit tests,
# end-to-end cases and HDL checks, with a temporary folder of their own that
# must be empty again afterwards: no program or test leaves a file behind
# there.
set -eu
cd "$(dirname "$0")/../.."
bash scripts/check-format.sh
cmake --preset release > /dev/null
cmake --build --preset release
tmp=$(mktemp -d)
chmod 1777 "$tmp"  # the fault tests run programs as nobody in folders below it
status=0
TMPDIR=$tmp ctest --preset release || status=$?
left=$(find "$tmp" -mindepth 1 | head -n 5)
rm -rf "$tmp"
if [ -n "$left" ]; then
  echo "FAIL: left in the temporary folder: $left"
  exit 1
fi
exit $status
