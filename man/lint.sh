#!/usr/bin/env bash
# Checks that every man page renders without a warning: lint.sh PAGE...
# Both groff (all warnings on) and mandoc's lint must stay silent.
set -u
for tool in groff mandoc; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
failed=0
for page in "$@"; do
  if ! out=$(groff -ww -z -man "$page" 2>&1) || [ -n "$out" ]; then
    echo "FAIL: groff warns on $page:"; echo "$out"; failed=1
  fi
  if ! out=$(mandoc -Tlint -W all "$page" 2>&1) || [ -n "$out" ]; then
    echo "FAIL: mandoc warns on $page:"; echo "$out"; failed=1
  fi
  # Every page must have the sections a user looks for.
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" ||
      { echo "FAIL: $page has no $section section"; failed=1; }
  done
done
[ $failed = 0 ] && echo "$# man pages render without warnings"
exit $failed
