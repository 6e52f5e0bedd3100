#!/usr/bin/env bash
# Fills a template from a 16 MiB image at databits 8 and 32 and times trelm
# side by side with `xxd -b` converting the same image, in one hyperfine run
# (outputs removed before every run, so both write fresh files). Then
# compares trelm's peak memory on a 1 MiB and a 16 MiB image.
#
# Usage: bench.sh BUILD_DIR [WORK_FOLDER]
# WORK_FOLDER (default: $TMPDIR or /tmp) needs about 2 GB of free space; the
# figures depend on its file system, so give both tools the same one.
set -eu
trelm=$(cd "$1" && pwd)/romfill/trelm
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trelm-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c $((16 << 20)) /dev/urandom > image16.bin
head -c $((1 << 20)) image16.bin > image1.bin
printf -- '--addrbits 24\n--databits 8\n--start_of_rom\n--end_of_rom\n' > t8.vhd
printf -- '--addrbits 22\n--databits 32\n--start_of_rom\n--end_of_rom\n' > t32.vhd

hyperfine --warmup 1 --runs "${RUNS:-5}" \
  -n 'trelm databits 8' --prepare 'rm -f out8.vhd' "$trelm image16.bin t8.vhd out8.vhd" \
  -n 'trelm databits 32' --prepare 'rm -f out32.vhd' "$trelm image16.bin t32.vhd out32.vhd" \
  -n 'xxd -b' --prepare 'rm -f xxd.txt' "xxd -b image16.bin > xxd.txt"
echo "bytes written:"
wc -c out8.vhd out32.vhd xxd.txt | head -3

peak_kb() { /usr/bin/time -f %M "$trelm" "$1" t8.vhd peak.vhd 2>&1 >/dev/null; }
small=$(peak_kb image1.bin)
large=$(peak_kb image16.bin)
echo "peak memory (max RSS): 1 MiB image ${small} KB, 16 MiB image ${large} KB"
