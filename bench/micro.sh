#!/usr/bin/env bash
# Builds the micro benchmarks in a Release tree and runs them; extra arguments go to the benchmark
# program, e.g. bench/micro.sh --benchmark_filter=Sort
#   bench/micro.sh [benchmark options]      (build tree: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF -DDIRKA_BENCH=ON >/dev/null
cmake --build "$build" --target dirka_benchmarks >/dev/null
exec "$build/bench/dirka_benchmarks" "$@"
