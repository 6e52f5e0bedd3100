#!/usr/bin/env bash
# Rewrites the expected outputs of the end-to-end cases (tests/<tool>/cases/
# <case>/: stdout, stderr, status and the files of out/) and the example Verilog
# from what the built programs print now, after a deliberate change of
# output, and shows what changed:
#   scripts/update-expected.sh [BUILD_DIR]      (default build/release)
# The programs run as the case runner runs them, with the fixed time of
# tests/lib.sh for trelm's time lines. Review the diff before committing it.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/release}" && pwd)
source "$repo/tests/lib.sh"
set -e
declare -A programs=([kelbro_verilog]=microcode/kelbro_verilog [trelm]=romfill/trelm
                     [vistal]=opstats/vistal)

for case_dir in "$repo"/tests/*/cases/*/; do
  case_dir=${case_dir%/}
  tool=$(basename "$(dirname "$(dirname "$case_dir")")")
  rm -rf "$scratch/run"; mkdir "$scratch/run"
  [ -d "$case_dir/in" ] && cp -a "$case_dir/in/." "$scratch/run/"
  args=()
  [ -f "$case_dir/args" ] && mapfile -t args < "$case_dir/args"
  status=0
  (cd "$scratch/run" && "$build/${programs[$tool]}" "${args[@]}" > "$scratch/stdout" \
     2> "$scratch/stderr") || status=$?
  cp "$scratch/stdout" "$case_dir/stdout"
  if [ -s "$scratch/stderr" ]; then cp "$scratch/stderr" "$case_dir/stderr"; else rm -f "$case_dir/stderr"; fi
  if [ "$status" = 0 ]; then rm -f "$case_dir/status"; else echo "$status" > "$case_dir/status"; fi
  if [ -d "$case_dir/out" ]; then
    while IFS= read -r -d '' expected; do
      name=${expected#"$case_dir/out/"}
      [ -f "$scratch/run/$name" ] && cp "$scratch/run/$name" "$expected"
    done < <(find "$case_dir/out" -type f -print0)
  fi
done
"$build/microcode/kelbro_verilog" "$repo/examples/microcode/mc_table.csv" > "$repo/examples/microcode/mc_rom.v"
git -C "$repo" status --short -- 'tests/*/cases' examples
git -C "$repo" diff --stat -- 'tests/*/cases' examples
