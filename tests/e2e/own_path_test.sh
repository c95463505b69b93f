#!/usr/bin/env bash
# The program's own path is host text: a UTF-8 name shows as its characters in the setup menu and
# in the error report's hint, and the menu's 80-column cut and centring count characters.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d /tmp/dkXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

e=$'\xc3\xa9'  # e acute, two bytes in UTF-8, one character

# chars TEXT: its length in characters.
chars() { printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m; }

# path_row COPY: the setup menu's path row (row 3) as the run on COPY wrote it.
path_row() { (cd "$work/here" && timeout 20 "$1" /K <<<"" 2>/dev/null) | sed -n 3p; }

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  # A fresh copy for each run: the setup menu writes its answers into the executable.
  dir="$work/caf$e"
  mkdir -p "$dir"
  copy="$dir/$name-$e"

  # Centred by its characters: (80 - length) / 2 blanks before it, rounded as the titles are.
  cp "$program" "$copy"
  row=$(path_row "$copy")
  length=$(chars "$copy")
  blanks=$(((80 - length) / 2))
  [ "$row" = "$(printf '%*s%s' "$blanks" '' "$copy")" ] || fail "$name: the path row is '$row', expected $blanks blanks and $copy"

  # The error report's hint names the whole file name as its characters; stderr names it too.
  cp "$program" "$copy"
  out=$(cd "$work/here" && timeout 20 "$copy" 'Q:\X' </dev/null 2>"$work/err")
  grep -qxF " Type $name-$e/?  or $name-$e -?  for HELP SCREEN" <<<"$out" || fail "$name: the hint is wrong: $out"
  [ "$(cat "$work/err")" = "$name-$e: Q:\\X\\: invalid drive" ] || fail "$name: stderr: $(cat "$work/err")"

  # A path of more than 80 characters keeps its last 80, from column 1.
  long="$dir/$(printf "d$e%.0s" $(seq 30))"
  mkdir -p "$long"
  copy="$long/$name"
  cp "$program" "$copy"
  [ "$(chars "$copy")" -gt 80 ] || fail "$name: the long path is too short for the test"
  row=$(path_row "$copy")
  expected=$(printf '%s' "$copy" | LC_ALL=C.UTF-8 sed 's/.*\(.\{80\}\)$/\1/')
  [ "$row" = "$expected" ] || fail "$name: the long path row is '$row', expected '$expected'"
  rm -rf "$dir"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "own path checks passed"
