#!/usr/bin/env bash
# A sort key of 0 (the setup menu accepts it) makes every run fail with "Invalid option (Sort)";
# the line on standard error says where the 0 is, the line of the user's settings file or the
# executable, and how to change it.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR XDG_CONFIG_HOME
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkskXXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here" "$work/bin"
export HOME=$work/home

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  conf=$HOME/.config/dirka/$name.conf
  prog=$work/bin/$name
  cp "$program" "$prog"
  rm -rf "$HOME"

  # Written in the user's file.
  mkdir -p "$(dirname "$conf")"
  printf '# mine\nsortKey = 0\n' >"$conf"
  run_in "$work/here" "$prog"
  [ "$code" -eq 2 ] || fail "$name file: exit code $code"
  grep -q '^ Invalid option (Sort)' <<<"$out" || fail "$name file: no report on the screen: $out"
  [ "${err#"$name: "*\\: invalid sort option: }" = "sortKey = 0 is set on line 2 of ~/.config/dirka/$name.conf; change it there to a number from 1 to 7, or choose a sort with $name /K" ] ||
    fail "$name file: stderr: $err"
  rm -rf "$HOME"

  # Saved into the executable by the setup menu (display 4, sort 0, Enter for the rest).
  printf '40' | (cd "$work/here" && "$prog" /K >/dev/null 2>&1)
  run_in "$work/here" "$prog"
  [ "$code" -eq 2 ] || fail "$name executable: exit code $code"
  [ "${err#"$name: "*\\: invalid sort option: }" = "the sort key saved in $prog is 0; choose a sort with $name /K, or set sortKey in ~/.config/dirka/$name.conf" ] ||
    fail "$name executable: stderr: $err"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "sort key origin checks passed"
