#!/usr/bin/env bash
# file_guards.sh TRELM SWAP_NAMES: trelm never destroys or discloses a file: not an
# image given by mistake, not a model that a second run rewrites at the
# same time, not another user's file in a folder that user can write.
# Rows that need root (another user) say SKIP without it; CI runs them as
# root.
source "$(dirname "$0")/../lib.sh"
trelm=$(program_copy "$1")
swap_names=$(program_copy "$2")
fixture=$(cd "$(dirname "$0")/three_words" && pwd)
cd "$scratch"
use_own_temporary_folder

cp "$fixture/rom.bin" "$fixture/template.vhd" .
"$trelm" rom.bin template.vhd filled.expected > /dev/null

# --- A file with nothing to fill is never rewritten in place: the image
# given as the template (arguments swapped), a template whose start is
# misspelt; with a separate output the copy and its warning stay, unless
# the image cannot be opened.
printf 'A program\x01\x02\xff of bytes' > prog.bin; cp prog.bin prog.orig
run_tool swapped "$trelm" template.vhd prog.bin
expect_result swapped 1 "Error:  'prog.bin' has no --start_of_rom line; nothing to fill."
same_file swapped prog.orig prog.bin
head -c 1024 /dev/urandom > real.bin; cp real.bin real.orig
run_tool swapped_binary "$trelm" template.vhd real.bin
[ "$status" = 1 ] || fail "swapped, a binary image: exit status $status"
same_file "swapped, a binary image" real.orig real.bin
printf -- '--addrbits 2\n  --start-of-rom\n--end_of_rom\n' > misspelt.vhd; cp misspelt.vhd misspelt.orig
ln misspelt.vhd misspelt_link.vhd
run_tool misspelt_in_place "$trelm" rom.bin misspelt.vhd misspelt_link.vhd
expect_result misspelt_in_place 1 \
  "Error:  'misspelt.vhd' has no --start_of_rom line; nothing to fill (line 2 has '--start-of-rom')."
same_file misspelt_in_place misspelt.orig misspelt.vhd
printf 'old\n' > kept.vhd
run_tool missing_image "$trelm" missing.bin misspelt.vhd kept.vhd
expect_result missing_image 1 "Error:  Can't open 'missing.bin'."
[ "$(cat kept.vhd)" = old ] || fail "a missing image, no region: the output was replaced"
printf -- '--addrbits 2\n  --start-of-rom\n  --startofrom\n--end_of_rom\n' > two_misspelt.vhd
run_tool two_misspelt "$trelm" rom.bin two_misspelt.vhd
expect_result two_misspelt 1 \
  "Error:  'two_misspelt.vhd' has no --start_of_rom line; nothing to fill (line 2 has '--start-of-rom')."

# --- The image is never the output or the template, however spelt.
run_tool output_is_image "$trelm" prog.bin template.vhd ./prog.bin
expect_result output_is_image 1 "Error:  the output './prog.bin' is the ROM image 'prog.bin'."
same_file output_is_image prog.orig prog.bin
ln -s prog.bin prog_link.bin
run_tool template_is_image "$trelm" prog.bin prog_link.bin new.vhd
expect_result template_is_image 1 "Error:  the template 'prog_link.bin' is the ROM image 'prog.bin'."
same_file template_is_image prog.orig prog.bin
[ ! -e new.vhd ] || fail "template is image: new.vhd was made"

# --- Only text is a model: UTF-16, a zero byte and CR-only line ends are
# refused in place, and the model stays as it was.
printf '\xff\xfe-\0-\0a\0d\0d\0r\0b\0i\0t\0s\0 \x002\0\n\0' > utf16.vhd
printf -- '-- a comment\0 with a zero\n--start_of_rom\n--end_of_rom\n' > nul.vhd
printf 'library ieee;\r--addrbits 2\r--start_of_rom\r--end_of_rom\rend my_rom;\r' > cr_only.vhd
while IFS='|' read -r name model message; do
  cp "$model" "$model.orig"
  run_tool "$name" "$trelm" rom.bin "$model"
  expect_result "$name" 1 "$message"
  same_file "$name" "$model.orig" "$model"
done << 'EOF_ROWS'
utf16_in_place|utf16.vhd|Error:  'utf16.vhd' is UTF-16 text; save it as UTF-8.
nul_in_place|nul.vhd|Error:  line 1: 'nul.vhd' holds a zero byte; it is no text template.
cr_only_in_place|cr_only.vhd|Error:  'cr_only.vhd' has line ends of bare CRs; save it with LF or CR LF line ends.
EOF_ROWS

# --- Runs on one model at once, each rewriting it in place (a second hard
# link): each reads the text another left whole, so the model ends as
# exactly one run's text; its inode stays.
printf -- '-- boot ROM\n--addrbits 12\n--databits 8\ncase addr is\n--start_of_rom\n--end_of_rom\nend case;\n' > model.in
for k in $(seq 20); do
  head -c $((k * 97)) /dev/urandom > "img_$k.bin"
  "$trelm" "img_$k.bin" model.in "alone_$k.vhd" > /dev/null
done
for round in $(seq 20); do
  cp model.in model.vhd; rm -f model_link.vhd; ln model.vhd model_link.vhd
  inode=$(stat -c %i model.vhd)
  pids=()
  for k in $(seq 20); do "$trelm" "img_$k.bin" model.vhd > /dev/null 2>&1 & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || fail "concurrent runs, round $round: a run failed"; done
  [ "$(stat -c %i model.vhd)" = "$inode" ] || fail "concurrent runs, round $round: replaced, not rewritten"
  whole=false
  for k in $(seq 20); do cmp -s model.vhd "alone_$k.vhd" && whole=true && break; done
  $whole || { fail "concurrent runs, round $round: the model is no run's whole text"; break; }
done

# A run that waits for another program's lock says so once, after a
# second, and goes on once the lock is given up.
cp model.in waited.vhd
flock -s waited.vhd sleep 3 & holder=$!
sleep 0.2
run_tool waiting "$trelm" rom.bin waited.vhd
wait $holder
expect_result waiting 0 ""
[ "$(cat waiting.stderr)" = "trelm: waiting for another program's lock on 'waited.vhd'." ] ||
  fail "waiting: standard error was '$(cat waiting.stderr)'"
grep -q '^when "000000000010"' waited.vhd || fail "waiting: the model was not filled"

# A model renamed over while the run waits for its lock, as an editor saves
# it: the run fills the new text, so that the edit is not lost.
cp model.in renamed.vhd
flock -s renamed.vhd sleep 2 & holder=$!
sleep 0.2
("$trelm" rom.bin renamed.vhd > renamed.stdout 2> renamed.stderr; echo $? > renamed.status) & run=$!
sleep 0.5
{ echo '-- edited while trelm waited'; cat model.in; } > renamed.new
mv renamed.new renamed.vhd
wait $run $holder
[ "$(cat renamed.status)" = 0 ] || fail "renamed over while waiting: exit status $(cat renamed.status)"
[ "$(head -n 1 renamed.vhd)" = '-- edited while trelm waited' ] ||
  fail "renamed over while waiting: the edit was lost"
grep -q '^when "000000000010"' renamed.vhd || fail "renamed over while waiting: the model was not filled"

# A model saved over (an editor's save) after the run has read it, while
# it waits for its image: nothing is renamed over the new text, and the
# run says why it failed.
cp model.in saved.vhd
rm -f feed; mkfifo feed
("$trelm" feed saved.vhd > saved.stdout 2> saved.stderr; echo $? > saved.status) &
exec 3> feed
for _ in $(seq 100); do [ -n "$(find . -maxdepth 1 -name '.trelm-new-*')" ] && break; sleep 0.05; done
{ echo '-- edited meanwhile'; cat model.in; } > saved.new
mv saved.new saved.vhd
printf '\x01\x02' >&3
exec 3>&-
wait
[ "$(cat saved.status)" = 1 ] &&
  [ "$(cat saved.stdout)" = "Error:  'saved.vhd' was replaced while it was read; run it again." ] ||
  fail "saved over while read: status $(cat saved.status), printed '$(cat saved.stdout)'"
[ "$(head -n 1 saved.vhd)" = '-- edited meanwhile' ] || fail "saved over while read: the edit was lost"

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

# --- Closed standard descriptors: no file trelm opens becomes one of them,
# and their names stay not open.
cp template.vhd t.vhd
run_tool closed_stdin bash -c '"$0" /dev/stdin t.vhd out.vhd <&-' "$trelm"
expect_result closed_stdin 1 "Error:  Can't open '/dev/stdin'."
[ ! -e out.vhd ] || fail "closed stdin: out.vhd was written"
if $is_root; then
  # A rewrite in place that fails (its old text cannot be kept) with
  # standard error closed: the message never lands in the output.
  mkdir -m 777 locked; printf 'old\n' > locked/wonly.vhd; chmod 222 locked/wonly.vhd
  chmod 555 locked; printf 'old\n' > wonly.orig
  status=0
  (cd "$scratch" && "${as_nobody[@]}" "$trelm" rom.bin t.vhd locked/wonly.vhd 2>&- > closed_stderr.stdout) ||
    status=$?
  [ "$status" = 1 ] || fail "closed stderr: exit status $status"
  [ "$(cat closed_stderr.stdout)" = "Error:  Can't keep a copy of 'locked/wonly.vhd' to rewrite it." ] ||
    fail "closed stderr: printed '$(cat closed_stderr.stdout)'"
  same_file "closed stderr, failed rewrite" wonly.orig locked/wonly.vhd
else
  skip "closed stderr with a failing rewrite: needs root to run as nobody"
fi

# --- Warnings never land in the output.
printf -- '--addrbits 2\n--databits 8\n--start-of-rom\n--start_of_rom\n--end_of_rom\n' > warn.in
"$trelm" rom.bin warn.in warn.expected > /dev/null 2> warn.stderr
[ -s warn.stderr ] || fail "warnings: the template gives none"
run_tool into_output bash -c '"$0" rom.bin warn.in /dev/stdout > warned.vhd 2>&1' "$trelm"
expect_result into_output 0 ""
same_file "2>&1 into the output" warn.expected warned.vhd
cp warn.in shared.vhd; ln shared.vhd shared_link.vhd
"$trelm" rom.bin warn.in shared.expected > /dev/null 2>&1
run_tool appended bash -c '"$0" rom.bin warn.in shared.vhd 2>> shared_link.vhd' "$trelm"
expect_result appended 0 ""
same_file "2>> the output rewritten in place" shared.expected shared.vhd
run_tool apart "$trelm" rom.bin warn.in apart.vhd
same_file "warnings on standard error" warn.stderr apart.stderr

finish
