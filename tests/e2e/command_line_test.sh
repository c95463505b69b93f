#!/usr/bin/env bash
# Any command line ends cleanly: every printable byte as an option letter, many arguments, a very
# long one and empty ones. No crash, no sanitizer report, and an exit code from 0, 1, 2 and 3.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkclXXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# attempt PROGRAM LABEL ARGS...: runs a fresh copy (the menus rewrite their executable) in a fresh
# directory holding two files, with one line feed as the input so that every question is answered
# with Enter.
attempt() {
  local program=$1 label=$2
  shift 2
  local dir=$work/run
  rm -rf "$dir"
  mkdir -p "$dir/tree"
  cp "$program" "$dir/prog"
  printf 'abc' >"$dir/tree/a.txt"
  : >"$dir/tree/b.dat"
  (cd "$dir/tree" && timeout 20 "$dir/prog" "$@" <<<"" >"$dir/out" 2>"$dir/err")
  local code=$?
  case $code in
    0 | 1 | 2 | 3) ;;
    124) fail "$label: timed out" ;;
    *) fail "$label: exit code $code: $(head -c 400 "$dir/err")" ;;
  esac
  if grep -q 'Sanitizer\|runtime error\|LeakSanitizer' "$dir/err"; then
    fail "$label: sanitizer report: $(grep -m3 'Sanitizer\|runtime error\|SUMMARY' "$dir/err")"
  fi
}

long=$(printf 'x%.0s' $(seq 10000))
longPath=$(printf 'abcdefgh\\%.0s' $(seq 1111))
many=()
for i in $(seq 200); do many+=("/$(printf "\\x$(printf '%x' $((i % 95 + 32)))")"); done
manyNames=()
for i in $(seq 200); do manyNames+=("name$i.txt"); done

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  for code in $(seq 32 126); do
    letter=$(printf "\\x$(printf '%x' "$code")")
    attempt "$program" "$name option byte $code" "/$letter"
    attempt "$program" "$name option byte $code after -" "-$letter"
  done
  attempt "$program" "$name 200 option arguments" "${many[@]}"
  attempt "$program" "$name 200 path arguments" "${manyNames[@]}"
  attempt "$program" "$name a 10,000-byte path" "$long"
  attempt "$program" "$name a 10,000-byte option" "/$long"
  attempt "$program" "$name a 10,000-byte device" "}$long"
  attempt "$program" "$name a 10,000-byte DOS path" "$longPath"
  attempt "$program" "$name a 10,000-byte drive path" "C:$long"
  attempt "$program" "$name one empty argument" ""
  attempt "$program" "$name empty arguments among others" "" /1 "" "*.txt" ""
  attempt "$program" "$name a bare slash, dash and brace" / - "}"
  attempt "$program" "$name only separators" '\' ':' '.' '..' '*' '?' 'C:' 'Z:'
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "command line checks passed"
