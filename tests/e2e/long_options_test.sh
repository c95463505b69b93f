#!/usr/bin/env bash
# Long options as a Linux user types them: an unknown one (a typo of --version) is refused with one
# line on standard error and exit status 2 before anything is drawn, listed or saved; "--" ends the
# options, so that a later word is a path even when it begins with "-" or "--".
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkloXXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here/-x" "$work/config"
printf 'abc' >"$work/here/alpha.txt"
printf 'abcd' >"$work/here/-x/inside.txt"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  cp "$program" "$work/prog"
  prog=$work/prog
  export XDG_CONFIG_HOME=$work/config

  # word|the word the line names
  cases=(
    '--verison|--verison'
    '--HELP|--HELP'
    '--settings=1|--settings=1'
    '---|---'
  )
  for entry in "${cases[@]}"; do
    IFS='|' read -r word named <<<"$entry"
    run_in "$work/here" "$prog" /K "$word" /X
    [ "$code" -eq 2 ] || fail "$name $word: exit code $code"
    [ -z "$out" ] || fail "$name $word: something was drawn: $(head -c 300 <<<"$out")"
    [ "$err" = "prog: unknown option $named (see prog --help)" ] || fail "$name $word: stderr: $err"
    cmp -s "$program" "$prog" || fail "$name $word: the executable was rewritten"
    [ -z "$(ls -A "$work/config")" ] || fail "$name $word: a settings file was saved"
  done
  # An unknown one after a known one, and a control byte in it shown as "?".
  run_in "$work/here" "$prog" --help "--x$(printf '\033')[2J"
  [ "$code" -eq 2 ] || fail "$name --help --x: exit code $code"
  [ "$err" = "prog: unknown option --x?[2J (see prog --help)" ] || fail "$name --help --x: stderr: $err"

  # On a terminal nothing at all is written to it.
  (cd "$work/here" && TERM=xterm timeout 20 script -qefc "'$prog' --verison 2>'$work/tty-err'" /dev/null \
    </dev/null >"$work/tty-out")
  code=$?
  [ "$code" -eq 2 ] || fail "$name --verison on a terminal: exit code $code"
  [ -s "$work/tty-out" ] && fail "$name --verison on a terminal wrote: $(od -c "$work/tty-out" | head -3)"
  grep -qx 'prog: unknown option --verison (see prog --help)' "$work/tty-err" ||
    fail "$name --verison on a terminal: stderr: $(cat "$work/tty-err")"

  # --settings begins with its heading, not with an empty line.
  run_in "$work/here" "$prog" --settings
  [ "$code" -eq 0 ] || fail "$name --settings: exit code $code"
  [ "$(head -1 <<<"$out")" = "# Effective settings of $name" ] || fail "$name --settings began: $(head -2 <<<"$out")"

  # "--" alone lists the current directory; after it "-x" is the directory -x, not options.
  run_in "$work/here" "$prog" --
  [ "$code" -eq 0 ] || fail "$name --: exit code $code: $err"
  grep -qi '^ alpha ' <<<"$out" || fail "$name --: not a listing of the directory: $out"
  run_in "$work/here" "$prog" /1 -- -x
  [ "$code" -eq 0 ] || fail "$name -- -x: exit code $code: $err"
  grep -qi '^ inside ' <<<"$out" || fail "$name -- -x: not a listing of -x: $out"
  [ -z "$err" ] || fail "$name -- -x: stderr: $err"
  # Without "--", -x is the option group it was: X opens the alarm menu, whose input is empty.
  run_in "$work/here" "$prog" /1 -x
  [ "$code" -eq 1 ] || fail "$name -x: exit code $code: $err"
  grep -q "alarm menu's input ended" <<<"$err" || fail "$name -x: not the option group it was: $err"
  # After "--" a long option is a path too, and "/1" a host path.
  run_in "$work/here" "$prog" -- --version
  [ "$code" -eq 2 ] || fail "$name -- --version: exit code $code"
  grep -q '^prog: C:.*\\--VERSION\\: path not found$' <<<"$err" || fail "$name -- --version: stderr: $err"
  run_in "$work/here" "$prog" -- /1
  [ "$err" = 'prog: C:\1\: path not found' ] || fail "$name -- /1: stderr: $err"
  unset XDG_CONFIG_HOME
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "long option checks passed"
