#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time on a copy
# of its seed corpus, several targets at a time. FUZZ_SECONDS sets the time per target (default 20),
# FUZZ_JOBS how many run at once (default half the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
# Every fuzz/NAME_fuzzer.cpp is a target, with its seed corpus in fuzz/corpus/NAME_fuzzer.
targets=()
for source in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRKA_FUZZ=ON -DDIRKA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The targets are independent and each runs on one processor: they run side by side, as many at a
# time as half the processors allow, so that the step takes about one target's time.
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
fuzz_one() {  # $1 = target; its log and any failing input stay in $work/$1
  local target=$1
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  timeout $((seconds + 60)) "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
    >"$work/$target/log" 2>&1 || touch "$work/$target/failed"
}
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=0
for target in "${targets[@]}"; do
  if [ -e "$work/$target/failed" ]; then
    mkdir -p "$build/fuzz-artifacts"
    cp "$work/$target/artifacts"/* "$build/fuzz-artifacts/" 2>/dev/null || true
    tail -40 "$work/$target/log"
    echo "$target found a fault; the input is kept in $build/fuzz-artifacts/"
    failed=1
  else
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$work/$target/log" || echo 'no stats')"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzing passed"
