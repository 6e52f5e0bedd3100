#!/usr/bin/env bash
# file_guards.sh TRELM: trelm never destroys a file given by mistake: an
# image given as the template or the output, a model that is no text, one
# without a region; no file it opens becomes a closed standard descriptor,
# and no warning lands in the output. Rows that need root (another user) say
# SKIP without it; CI runs them as root.
source "$(dirname "$0")/prelude.sh"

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
