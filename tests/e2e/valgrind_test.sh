#!/usr/bin/env bash
# One listing of a small fixture under valgrind: no invalid access, no use of uninitialised memory
# and no leak. The programs under test are sanitizer builds that valgrind cannot run, so this test
# builds plain ones from the source tree in a temporary build directory.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${TESTS_DIR:?TESTS_DIR must name the tests directory}"

if ! command -v valgrind >/dev/null; then
  echo "note: valgrind is not installed; skipped"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dkvgXXXXXX")
trap 'rm -rf "$work"' EXIT
source "$TESTS_DIR/e2e/support.sh"
if ! build_plain_programs "$(cd "$TESTS_DIR/.." && pwd)" "$work/build" "$work/cmake.log" dirka dirka-across; then
  echo "FAIL: the plain build did not succeed"
  exit 1
fi

tree=$work/tree
mkdir -p "$tree/sub"
printf '%0100d' 0 >"$tree/alpha.txt"
printf '%03000d' 0 >"$tree/beta.dat"
printf 'x' >"$tree/Long Name File.text"
touch -d '2010-06-07 08:09:10' "$tree"/* "$tree"/sub

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# grind LABEL PROGRAM ARGS...: runs under valgrind in the tree with no input.
grind() {
  local label=$1 program=$2
  shift 2
  (cd "$tree" && timeout 60 valgrind -q --error-exitcode=9 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    "$program" "$@" </dev/null >"$work/out" 2>"$work/vg")
  local code=$?
  [ "$code" -eq 0 ] || fail "$label: exit code $code under valgrind: $(head -40 "$work/vg")"
  [ -s "$work/out" ] || [ -s "$work/report" ] || fail "$label: no output"
}

for program in "$work/build/dirka" "$work/build/dirka-across"; do
  name=$(basename "$program")
  grind "$name screen" "$program" /1
  rm -f "$work/report"
  grind "$name report" "$program" /3/S "}$work/report"
  [ -s "$work/report" ] || fail "$name: the report is empty"
  grep -qi 'BETA' "$work/report" || fail "$name: BETA missing from the report"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "valgrind checks passed"
