#!/usr/bin/env bash
# Output that cannot be written is never reported as success; a reader that goes away ends the
# run quietly and never leaves it hanging.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES
work=$(mktemp -d /tmp/dkoutXXXXXX)
work=$(cd "$work" && pwd)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree" "$work/big"
touch "$work/tree/a.txt"
(cd "$work/big" && seq -f 'f%04g.txt' 1 600 | xargs touch)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect CODE STDERR-PATTERN -- command...: runs in the tree with no input.
expect() {
  local code=$1 pattern=$2
  shift 3
  (cd "$work/tree" && timeout 20 "$@" </dev/null >"$work/out" 2>"$work/err")
  local got=$?
  [ "$got" -eq "$code" ] || fail "exit $got, expected $code: $*"
  if [ -n "$pattern" ]; then
    grep -q "$pattern" "$work/err" || fail "no '$pattern' on stderr: $* (stderr: $(cat "$work/err"))"
  else
    [ ! -s "$work/err" ] || fail "unexpected stderr for $*: $(cat "$work/err")"
  fi
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  expect 2 "cannot write the report to /dev/full" -- "$program" /1 "}/dev/full"
  expect 2 "cannot write the report to $work/missing/r.txt" -- "$program" /1 "}$work/missing/r.txt"
  grep -q "Path not found" "$work/out" || fail "no error report on the screen for a report in a missing directory"
  [ ! -e "$work/missing" ] || fail "a missing directory was created"
  expect 2 "cannot write the report to $work/tree" -- "$program" /1 "}$work/tree"
  expect 0 "" -- "$program" /1 "}$work/ok.txt"
  [ -s "$work/ok.txt" ] || fail "the report file is empty"
  (cd "$work/tree" && timeout 20 "$program" /1 </dev/null >/dev/full 2>"$work/err")
  [ $? -eq 2 ] || fail "standard output on /dev/full did not give exit code 2"
  grep -q "cannot write to standard output" "$work/err" || fail "no message for standard output on /dev/full"

  # A reader that leaves early: no message, no hang, the status of a program SIGPIPE ended.
  (cd "$work/big" && timeout 20 "$program" /1 /P </dev/null 2>"$work/err" | head -1 >/dev/null; echo "${PIPESTATUS[0]}" >"$work/code")
  code=$(cat "$work/code")
  [ "$code" -eq 141 ] || [ "$code" -eq 0 ] || fail "closed pipe gave exit $code"
  grep -v 'were not listed\|unsorted' "$work/err" | grep -q . && fail "closed pipe wrote to stderr: $(cat "$work/err")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "output failure checks passed"
