#!/usr/bin/env bash
# Builds DIRKA with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test: the fuzz
# targets for a bounded time first, then the format and lint checks of the sources, then the unit
# and end-to-end tests with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-test}
bash scripts/fuzz.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRKA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
# The program's own sources, with the compile database of the build above.
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$PWD/(app|builds|core|dirdata|listing|platform|screen|summary)/" \
  >"$build/clang-tidy.log" 2>&1 || { grep -E 'warning:|error:' "$build/clang-tidy.log"; exit 1; }
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
