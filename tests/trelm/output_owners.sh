#!/usr/bin/env bash
# output_owners.sh TRELM SWAP_NAMES: outputs of other owners, in sticky
# folders, bind-mounted, and another user swapping trelm's temporary
# names for links while root's trelm runs. Root only: without it every
# row says SKIP.
source "$(dirname "$0")/prelude.sh"
swap_names=$(program_copy "$2")

# --- Another owner, sticky folders, a bind-mounted file: root only.
if $is_root; then
  printf 'old\n' > users.vhd; chown nobody:nogroup users.vhd; chmod 4755 users.vhd
  run_tool root_on_users "$trelm" rom.bin t.vhd users.vhd
  expect_result root_on_users 0 ""
  # Only the group differs from the staging file's: it is given back too.
  printf 'old\n' > group.vhd; chgrp nogroup group.vhd
  run_tool root_group "$trelm" rom.bin t.vhd group.vhd
  expect_result root_group 0 ""
  filled "root on its file of another group" group.vhd
  [ "$(stat -c %U:%G group.vhd)" = root:nogroup ] ||
    fail "root on its file of another group: became $(stat -c %U:%G group.vhd)"
  filled "root on a user's file" users.vhd
  [ "$(stat -c %U:%a users.vhd)" = nobody:755 ] ||
    fail "root on a user's file: became $(stat -c %U:%a users.vhd)"

  mkdir -m 1777 sticky; printf 'old\n' > sticky/shared.vhd; chmod 666 sticky/shared.vhd
  run_tool sticky "${as_nobody[@]}" "$trelm" rom.bin t.vhd sticky/shared.vhd
  expect_result sticky 0 ""
  filled "another user's file in a sticky folder" sticky/shared.vhd
  [ "$(stat -c %U sticky/shared.vhd)" = root ] || fail "sticky: owner changed"

  mkdir -m 777 mine; printf 'old\n' > mine/other_group.vhd; chmod 666 mine/other_group.vhd
  run_tool other_owner "${as_nobody[@]}" "$trelm" rom.bin t.vhd mine/other_group.vhd
  expect_result other_owner 0 ""
  filled "writable file of another owner" mine/other_group.vhd
  [ "$(stat -c %U mine/other_group.vhd)" = root ] || fail "other owner: owner changed"

  printf 'old\n' > bound.vhd; printf 'mount point\n' > bound_at.vhd
  if mount --bind bound.vhd bound_at.vhd 2> /dev/null; then
    mounts+=("$scratch/bound_at.vhd")
    run_tool bind_mount "$trelm" rom.bin t.vhd bound_at.vhd
    expect_result bind_mount 0 ""
    filled "bind-mounted file" bound_at.vhd
    filled "bind-mounted file, its source" bound.vhd
  else
    skip "bind mount: mount --bind is not allowed here"
  fi

  mkdir -m 777 locked; printf 'old\n' > locked/wonly.vhd; chmod 222 locked/wonly.vhd
  chmod 555 locked
  cp locked/wonly.vhd wonly.orig 2> /dev/null || printf 'old\n' > wonly.orig
  run_tool no_copy "${as_nobody[@]}" "$trelm" rom.bin t.vhd locked/wonly.vhd
  expect_result no_copy 1 "Error:  Can't keep a copy of 'locked/wonly.vhd' to rewrite it."
  same_file no_copy wonly.orig locked/wonly.vhd
else
  skip "another owner, sticky folder, bind mount, unreadable output: need root"
fi

# --- Another user swaps trelm's temporary names for symbolic links while
# root's trelm runs: in a folder that user may write (mode 0777, not
# sticky) and with TMPDIR owned by that user. No file outside changes, and
# no root-only text reaches an output.
# swapper FOLDER: as nobody, keeps putting links to the files outside in
# place of every .trelm-* name in FOLDER; sets $swapper.
swapper() {
  "${as_nobody[@]}" "$swap_names" "$1" .trelm- "$scratch/outside/victim" "$scratch/outside/secret" &
  swapper=$!
}
if $is_root; then
  mkdir -m 755 outside; printf 'victim text\n' > outside/victim; printf 'root only\n' > outside/secret
  chmod 644 outside/victim; chmod 600 outside/secret
  cp outside/victim victim.orig; cp outside/secret secret.orig
  head -c 20000 /dev/urandom > big.bin
  printf -- '--addrbits 16\n--databits 8\n--start_of_rom\n--end_of_rom\n--start_of_rom\n--end_of_rom\n' > two.in
  "$trelm" big.bin two.in big.expected > /dev/null
  mkdir -m 777 open_dir; cp two.in open_dir/model.vhd; ln open_dir/model.vhd open_dir/link.vhd
  mkdir -m 755 nobody_tmp; chown nobody nobody_tmp
  swapper open_dir
  first_swapper=$swapper
  swapper nobody_tmp
  for i in $(seq 100); do
    "$trelm" big.bin open_dir/model.vhd > /dev/null 2>&1  # in place: kept copy and staging beside it
    cat big.bin | TMPDIR=$scratch/nobody_tmp "$trelm" /dev/stdin two.in /dev/stdout \
      > piped.out 2> /dev/null  # staging and the piped image's copy in TMPDIR
    grep -q 'root only' open_dir/model.vhd piped.out && { fail "swapped names, run $i: root-only text in an output"; break; }
  done
  kill $first_swapper $swapper; wait $first_swapper $swapper 2> /dev/null
  same_file "swapped names" victim.orig outside/victim
  same_file "swapped names" secret.orig outside/secret
  cmp -s open_dir/model.vhd big.expected || fail "swapped names: the model is not its filled text"
  find open_dir nobody_tmp -name '.trelm-*' -delete  # names the swapper made
else
  skip "swapped temporary names: need root to run a second user"
fi
finish
