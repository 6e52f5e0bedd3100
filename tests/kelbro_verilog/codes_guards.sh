#!/usr/bin/env bash
# codes_guards.sh KELBRO_VERILOG TABLE SWAP_NAMES: the codes file of a
# folder that other users write. Root's runs never write a file outside the
# folder while another user swaps the codes file for a link to it, and a
# team member's run leaves the file with its owner, group and mode, so that
# the next member's run goes on. Needs root, to be the other users.
source "$(dirname "$0")/../lib.sh"
need_root
kelbro=$(program_copy "$1")
table=$(realpath "$2")
swap_names=$(program_copy "$3")
cd "$scratch"
use_own_temporary_folder

# Two tables whose codes differ (INX's INC as INC1 in the second), so that
# every run changes the codes file.
cp "$table" t0.csv
awk -F, -v OFS=, '$1 == "" && $14 == 1 && $15 == "INC" { $15 = "INC1" } { print }' "$table" > t1.csv

# --- Another user swaps the codes file for a link as fast as it can, at
# every point of root's runs, in a shared folder (mode 1777). The file
# behind the link is never written: a link found when the run opens the
# file is read (and refused: no codes in it), one put there later is
# refused as a replacement while the file was read.
mkdir -m 755 outside
printf 'victim text\n' > outside/victim
printf 'root only\n' > outside/secret
chmod 644 outside/victim
chmod 600 outside/secret
cp -p outside/victim victim.orig
cp -p outside/secret secret.orig
mkdir -m 1777 shared
"$kelbro" --codes good.vh t0.csv > /dev/null 2>&1 || die "the first codes file was not written"
chmod 644 good.vh
"${as_nobody[@]}" "$swap_names" --after 3000 shared mc_codes "$scratch/outside/victim" \
  "$scratch/outside/secret" &
swapper=$!
replaced=0
for i in $(seq 200); do
  # The other user puts a codes file of its own back in place of the link
  # (or of a new file of root's, which a sticky folder keeps from it).
  rm -f shared/mc_codes.vh
  "${as_nobody[@]}" bash -c 'cp good.vh shared/.new && mv -f shared/.new shared/mc_codes.vh'
  "$kelbro" --codes shared/mc_codes.vh "t$((i % 2)).csv" > run.v 2> run.stderr
  grep -q "was replaced while it was read; run it again" run.v && replaced=$((replaced + 1))
  if ! cmp -s victim.orig outside/victim || ! cmp -s secret.orig outside/secret; then
    fail "swapped for a link, run $i: a file outside the folder changed"
    break
  fi
done
kill $swapper
wait $swapper 2> /dev/null
[ "$(stat -c %U:%a outside/secret)" = root:600 ] || fail "swapped for a link: the secret's owner or mode changed"
[ -z "$(find outside -newer secret.orig -o -name '.kelbro-*')" ] ||
  fail "swapped for a link: the outside folder holds $(find outside -newer secret.orig -o -name '.kelbro-*')"
echo "swapped for a link: $replaced of 200 runs found the file replaced while it was read"

# --- A team's folder: two members of one group (uids 2001 and 2002, group
# 3000, umask 002) take turns on one codes file. A member's run that
# changes the codes leaves the file its owner's, in its group, with its
# mode, so that the next member's run reads it and changes it again.
as_member() { setpriv --reuid="$1" --regid=3000 --clear-groups bash -c 'umask 002; exec "$@"' - "${@:2}"; }
mkdir -m 2775 team
chgrp 3000 team
as_member 2001 "$kelbro" --codes team/mc_codes.vh t0.csv > /dev/null 2>&1 ||
  die "team folder: the first member's run failed"
made=$(stat -c %u:%g:%a team/mc_codes.vh)
[ "$made" = 2001:3000:664 ] || fail "team folder: the new file is $made"
for turn in 2002:t1 2001:t0 2002:t0 2001:t1; do
  member=${turn%%:*} table_name=${turn##*:}
  run_tool "team_$member" as_member "$member" "$kelbro" --codes team/mc_codes.vh "$table_name.csv"
  [ "$status" = 0 ] || fail "team folder, $turn: status $status, '$(tail -n 1 "team_$member.stdout")'"
  now=$(stat -c %u:%g:%a team/mc_codes.vh)
  [ "$now" = "$made" ] || fail "team folder, $turn: the file is $now, was $made"
done
grep -q ALU_OP_MC_INC1 team/mc_codes.vh || fail "team folder: the last run's codes are not in the file"
[ -z "$(find team -name '.kelbro-*')" ] || fail "team folder: a staging file was left"
finish
