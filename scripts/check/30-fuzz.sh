#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for a bounded time, all at once, each from a
# scratch copy of its committed seeds. Any crash, sanitizer report, violated
# property, leak, timeout or out-of-memory fails the stage; the input that
# caused it is kept in build/fuzz/findings/ and its path is printed.
#
# FUZZ_SECONDS sets the time per target (default 60).
set -eu
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

targets=(fuzz_microcode_table fuzz_template fuzz_rom_table fuzz_opcode_log fuzz_codes_file)
work=build/fuzz/runs
findings=build/fuzz/findings
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"

for target in "${targets[@]}"; do
  mkdir -p "$work/$target.corpus"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "${dict[@]}" \
      "$work/$target.corpus" "fuzz/${target}_seeds" > "$work/$target.log" 2>&1 &
  echo $! > "$work/$target.pid"
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "$(cat "$work/$target.pid")" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} executions in ${seconds} s, no finding"
  else
    failed=1
    echo "$target: FAILED (status $status) after ${runs:-?} executions"
    grep -E 'property violated|ERROR: |SUMMARY: |Test unit written to' "$work/$target.log" | head -n 20 || true
  fi
done
exit $failed
