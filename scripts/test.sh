#!/usr/bin/env bash
# Builds DIRKA with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test: the fuzz
# targets for a bounded time first, then the unit and end-to-end tests with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-test}
bash scripts/fuzz.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRKA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
