#!/usr/bin/env bash
# Builds DIRKA with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test: the fuzz
# targets for a bounded time first, then the format and lint checks of the sources, then the unit
# and end-to-end tests with ctest. The tests of the threaded parts (the directory reader and the
# task runner) also run built with ThreadSanitizer, in a tree of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-test}
bash scripts/fuzz.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRKA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
# The program's own sources, with the compile database of the build above.
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$PWD/(app|builds|core|dirdata|listing|output|platform|screen|summary)/" \
  >"$build/clang-tidy.log" 2>&1 || { grep -E 'warning:|error:' "$build/clang-tidy.log"; exit 1; }
# The threaded parts under ThreadSanitizer, before ctest so that its summary closes the run.
tsan=${TSAN_BUILD_DIR:-$build-tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRKA_SANITIZE_THREAD=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target dirka_thread_tests
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/dirka_thread_tests" --gtest_brief=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
