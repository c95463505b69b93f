#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time on a copy
# of its seed corpus. FUZZ_SECONDS sets the time per target (default 20).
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
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  echo "fuzzing $target for ${seconds}s"
  if ! timeout $((seconds + 60)) "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
    >"$work/$target/log" 2>&1; then
    mkdir -p "$build/fuzz-artifacts"
    cp "$work/$target/artifacts"/* "$build/fuzz-artifacts/" 2>/dev/null || true
    tail -40 "$work/$target/log"
    echo "$target found a fault; the input is kept in $build/fuzz-artifacts/"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/$target/log" || true
done
echo "fuzzing passed"
