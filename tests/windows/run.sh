#!/usr/bin/env bash
# Cross-builds the kit for Windows with mingw-w64 and runs the end-to-end
# cases with the .exe files under wine:   tests/windows/run.sh [BUILD_DIR]
# (BUILD_DIR defaults to build/windows).
#
# Standard output, standard error and the files the programs write in text
# mode get CR LF line ends on Windows; the case runner takes that into account
# (KIT_TEXT_CRLF=1). Wine runs headless in a prefix of its own that is
# removed afterwards.
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/lib.sh"
set -e
build=${1:-$repo/build/windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
tools=(kelbro_verilog trelm vistal)

for need in x86_64-w64-mingw32-g++ wine wineserver perl; do
  command -v "$need" > /dev/null || { echo "FAIL: $need is not installed"; exit 1; }
done

# Cases that cannot hold on Windows, each for the reason given:
excluded=(
  # Windows cannot open a directory as a file: the open itself fails, so the
  # programs give their open message ("Error opening ...", trelm's "Can't
  # open" for the image) where POSIX opens it and the read fails; and an
  # output folder is refused for another reason ("Permission denied", not
  # "Is a directory"). extras.sh checks those messages under wine instead.
  kelbro_verilog/directory_as_table
  trelm/error_output_is_a_folder
  trelm/error_image_is_a_folder
  trelm/error_template_is_a_folder
  vistal/directory_log
)

# The end-to-end cases: one folder each below tests/<tool>/cases/.
cases=()
for tool in "${tools[@]}"; do
  for dir in "$repo/tests/$tool/cases"/*/; do
    name=$tool/$(basename "$dir")
    [[ " ${excluded[*]} " == *" $name "* ]] || cases+=("$name")
  done
done
[ ${#cases[@]} -gt 0 ] || { echo "FAIL: no end-to-end cases found"; exit 1; }

start=$SECONDS
(cd "$repo" && cmake --preset windows -B "$build" > /dev/null)
cmake --build "$build" -j"$(nproc)" --target "${tools[@]}" romfill_windows_test
for tool in "${tools[@]}"; do
  exe=$(find "$build" -name "$tool.exe" -type f | head -1)
  [ -n "$exe" ] || { echo "FAIL: $tool.exe was not built"; exit 1; }
  declare "exe_$tool=$exe"
done
built=$SECONDS

use_wine
# The prefix and Wine's session are made once, before the cases, so that
# their messages and streams stay out of what the cases compare.
start_wine_session "$scratch/wineboot.log" || exit 1
ready=$SECONDS

selected=$(IFS='|'; echo "${cases[*]}")
registered=$(ctest --test-dir "$build" -N -R "^($selected)\$" | grep -c ' Test  *#' || true)
[ "$registered" = ${#cases[@]} ] ||
  { echo "FAIL: ${#cases[@]} case folders, but $registered of them are registered tests"; exit 1; }
status=0
KIT_RUN_PREFIX=wine KIT_TEXT_CRLF=1 ctest --test-dir "$build" -R "^($selected)\$" \
  --no-tests=error --output-on-failure -j"$(nproc)" || status=1
# The unit tables whose results must be the same on Windows.
unit_test=$(find "$build" -name romfill_windows_test.exe -type f | head -1)
wine "$unit_test" --gtest_brief=1 || { echo "FAIL: the Windows unit tests"; status=1; }
KIT_RUN_PREFIX=wine bash "$repo/tests/windows/crlf_inputs.sh" \
  "$exe_kelbro_verilog" "$exe_trelm" || status=1
bash "$repo/tests/windows/extras.sh" "$exe_kelbro_verilog" "$exe_trelm" "$exe_vistal" ||
  status=1
KIT_RUN_PREFIX=wine bash "$repo/tests/trelm/time_line.sh" "$exe_trelm" || status=1
KIT_RUN_PREFIX=wine bash "$repo/tests/faults/options.sh" "$exe_kelbro_verilog" "$exe_trelm" \
  "$exe_vistal" "$repo/CMakeLists.txt" || status=1
KIT_RUN_PREFIX=wine bash "$repo/tests/faults/standard_input.sh" "$exe_kelbro_verilog" "$exe_trelm" \
  "$exe_vistal" "$repo/examples/microcode/mc_table.csv" || status=1

echo "windows: build $((built - start)) s, wine prefix $((ready - built)) s," \
     "cases $((SECONDS - ready)) s; ${#excluded[@]} cases excluded"
exit $status
