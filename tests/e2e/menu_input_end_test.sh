#!/usr/bin/env bash
# A menu whose input ends before it gave a single key (/dev/null, an empty pipe, a terminal whose
# keys answer nothing because the screen goes elsewhere) saves nothing: one line on standard
# error, exit code 1, no listing, the program file and the settings directory as they were. A
# script that gives keys keeps its answers, the end of its input answering Enter to the questions
# after them and to the review box.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkmenuXXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir "$work/tree" "$work/config"
make_three_files "$work/tree"
export XDG_CONFIG_HOME=$work/config

# $1 line feeds, written as the escapes that check's printf turns into them.
enters() { printf '\\n%.0s' $(seq "$1"); }

# check NAME PROGRAM KEYS WANTED-CODE WANTED-STDERR ARGS...: runs a fresh copy of PROGRAM with the
# bytes KEYS as its whole input (none: /dev/null) and checks the code, standard error and whether
# anything was saved: a save renames a patched copy over the program file, a new inode (the
# settings directory stays empty either way).
check() {
  local name=$1 program=$2 keys=$3 code=$4 stderr=$5 copy rc inode
  shift 5
  copy=$work/$(basename "$program")
  cp "$program" "$copy"
  inode=$(stat -c %i "$copy")
  if [ -z "$keys" ]; then
    (cd "$work/tree" && "$copy" "$@" </dev/null >"$work/out" 2>"$work/err")
  else
    (cd "$work/tree" && printf '%b' "$keys" | "$copy" "$@" >"$work/out" 2>"$work/err")
  fi
  rc=$?
  [ "$rc" = "$code" ] || fail "$name: exit code $rc, expected $code"
  [ "$(cat "$work/err")" = "$stderr" ] || fail "$name: standard error is '$(cat "$work/err")'"
  [ -z "$(ls -A "$work/config")" ] || fail "$name: the settings directory holds $(ls -A "$work/config")"
  if [ "$code" = 0 ]; then
    [ "$(stat -c %i "$copy")" != "$inode" ] || fail "$name: the answers were not saved"
    grep -q "Total" "$work/out" || fail "$name: no listing after the menu"
  else
    [ "$(stat -c %i "$copy")" = "$inode" ] || fail "$name: the program file was rewritten"
    cmp -s "$copy" "$program" || fail "$name: the program file changed"
    grep -q "Total" "$work/out" && fail "$name: a listing followed the menu"
  fi
  rm -f "$copy"
}

ended="menu's input ended before its last question; nothing was saved"
check "alarm menu, no input" "$DIRKA" "" 1 "dirka: the alarm $ended" /sx
check "alarm menu of dirka-across, no input" "$DIRKA_ACROSS" "" 1 "dirka-across: the alarm $ended" /X
check "setup menu, no input" "$DIRKA" "" 1 "dirka: the setup $ended" /K
check "setup menu, an empty pipe" "$DIRKA" "\c" 1 "dirka: the setup $ended" /K
check "setup menu, three answers" "$DIRKA" "12n" 0 "" /K
check "setup menu, every question and no review key" "$DIRKA" "6$(enters 14)" 0 "" /K
check "alarm menu, one key" "$DIRKA_ACROSS" "5" 0 "" /X

# Keys from a terminal that cannot see the menu (its screen sent elsewhere) answer nothing either.
if command -v script >/dev/null; then
  cp "$DIRKA" "$work/dirka"
  out=$(cd "$work/tree" && script -qec "'$work/dirka' /X >/dev/null; echo CODE=\$?" /dev/null </dev/null | tr -d '\r')
  [ "$out" = "dirka: the alarm $ended"$'\n'"CODE=1" ] || fail "output sent away from the terminal: $out"
  cmp -s "$work/dirka" "$DIRKA" || fail "output sent away from the terminal: the program file changed"
else
  fail "script(1) is missing (util-linux)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "menu input checks passed"
