#!/usr/bin/env bash
# A working directory nested deeper than a path the kernel takes in one call (PATH_MAX, 4096
# bytes): both programs list it, a subdirectory of it and its parent, with every component of the
# header in aliases, as ls does.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkdeepXXXXXX")
work=$(cd "$work" && pwd)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# 25 directories of 200 characters: more than 5,000 bytes below $work, built one level at a time.
segment=$(printf 'd%.0s' {1..200})
(
  cd "$work" || exit 1
  for _ in {1..25}; do mkdir "$segment" && cd "$segment" || exit 1; done
  echo hi >hello.txt
  touch "Long Name File.txt"
  mkdir sub
  touch sub/inner.txt
) || { echo "FAIL: cannot build the nest"; exit 1; }

# run PROGRAM ARGS...: runs in the deepest directory; report in $work/rep, errors in $work/err.
run() {
  rm -f "$work/rep"
  (
    cd "$work" || exit 1
    for _ in {1..25}; do cd "$segment" || exit 1; done
    [ "${#PWD}" -gt 4096 ] || { echo "nest only ${#PWD} bytes deep" >&2; exit 1; }
    timeout 20 "$@" "}$work/rep" </dev/null >/dev/null 2>"$work/err"
  )
  code=$?
}

header=$(printf '\\DDDDDD~1%.0s' {1..25})
for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  run "$program" /1
  [ "$code" -eq 0 ] || fail "$name in the deep directory exits $code: $(cat "$work/err")"
  grep -a '^ Directory is  C:' "$work/rep" | grep -qF "$header"$'\r' ||
    fail "$name: the summary does not show the whole deep directory in aliases"
  grep -q '^ Hello    \.TXT' "$work/rep" || fail "$name: hello.txt is not listed"
  grep -q '^ Longna~1 \.TXT' "$work/rep" || fail "$name: the long name is not listed by its alias"
  grep -q '^ Sub  *<Dir>' "$work/rep" || fail "$name: the subdirectory is not listed"

  run "$program" sub /1
  [ "$code" -eq 0 ] || fail "$name sub exits $code: $(cat "$work/err")"
  grep -a '^ Directory is  C:' "$work/rep" | grep -qF "$header\\SUB"$'\r' ||
    fail "$name sub: the summary does not name SUB"
  grep -q '^ Inner    \.TXT' "$work/rep" || fail "$name sub: inner.txt is not listed"

  run "$program" .. /1
  [ "$code" -eq 0 ] || fail "$name .. exits $code: $(cat "$work/err")"
  grep -q '^ Dddddd~1 *<Dir>' "$work/rep" || fail "$name ..: the deepest directory is not listed"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "deep directory: all passed"
