#!/usr/bin/env bash
# Writes the Debian changelog of the package, made from CHANGELOG.md, on
# standard output:
#   debian_changelog.sh CHANGELOG.md PACKAGE "MAINTAINER <ADDRESS>"
# Each "## VERSION - YYYY-MM-DD HH:MM UTC" heading becomes an entry (its
# time keeps releases of one day apart), each "- " item with its
# continuation lines a "  * " line, wrapped as it stands.
set -eu
changelog=$1 package=$2 maintainer=$3
awk -v package="$package" -v maintainer="$maintainer" '
  function close_entry() {
    if (version == "") return
    printf "\n -- %s  %s\n", maintainer, stamp
  }
  /^## / {
    close_entry()
    version = $2
    when = $0; sub(/^## [^ ]+ - /, "", when)
    cmd = "LC_ALL=C date -u -R -d \"" when "\" 2>/dev/null"
    cmd | getline stamp; close(cmd)
    if (stamp == "") { print "bad date in heading: " $0 > "/dev/stderr"; exit 1 }
    if (entries++) print ""
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    next
  }
  version != "" && /^- / { printf "  * %s\n", substr($0, 3); next }
  version != "" && /^  [^ ]/ { printf "    %s\n", substr($0, 3); next }
  END { close_entry() }
' "$changelog"
