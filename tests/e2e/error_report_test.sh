#!/usr/bin/env bash
# The built programs' error report on a missing directory and their help screen, as text on a
# standard output that is not a terminal.
set -uo pipefail

: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
export TZ=UTC LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/start"
export DIRKA_DRIVES="D=$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check_output() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    fail "$what: the screen text differs"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
  fi
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  # The hint names the whole file name, a command the shell can run.
  name=$(basename "$program")

  # A missing directory: the report, exit code 2, and the working directory left alone.
  cd "$work/start"
  actual=$("$program" 'D:\MISSING' </dev/null 2>"$work/err")
  code=$?
  # Off a terminal the program starts on row 1, and reading the screen colours leaves the cursor
  # on row 2: row 1 stays empty above the report's three empty lines.
  expected=$(printf '%s\n' "" "" "" "" " Error # 3" " Path not found -   D:\\MISSING\\" " Program halted" "" "" \
    " Type $name/?  or $name -?  for HELP SCREEN")
  [ "$code" -eq 2 ] || fail "$name missing directory: exit code $code"
  [ "$(pwd)" = "$work/start" ] || fail "$name missing directory: working directory changed"
  # The expanded path of a directory argument ends in "\"; the comparison adds it where missing.
  check_output "$name missing directory" "$expected" "$(sed 's/MISSING$/MISSING\\/' <<<"$actual")"
  # Off a terminal the failure is also one line on standard error.
  [ "$(cat "$work/err")" = "$name: D:\\MISSING\\: path not found" ] ||
    fail "$name missing directory: stderr: $(cat "$work/err")"

  # A control byte in the path is shown as "?".
  actual=$("$program" "D:\\A$(printf '\033')[2JB" </dev/null 2>/dev/null)
  grep -q 'Path not found -   D:\\A?\[2JB' <<<"$actual" || fail "$name control byte: output was: $actual"
  LC_ALL=C grep -q $'\033' <<<"$actual" && fail "$name control byte: an escape byte was written"

  # The help screen: title, 18 lines at their rows, exit code 1.
  actual=$("$program" /1 -h </dev/null 2>&1)
  code=$?
  [ "$code" -eq 1 ] || fail "$name help: exit code $code"
  expected=$(cat <<'HELP'
       DIRKA-QX  HELP  REFERENCE lists one directory, sorted and summed up

                          Screen  Display  Options
                          ------------------------
      (1) - (one file per line)  .......  name, attr, size, date, time
      (2) - (two       "    " )  .......  name, size, date, time
      (3) - (three     "    " )  .......  name, size,
      (5) - (five      "    " )  .......  name

      (4) - (Auto Format  Sel )  .......  selects best display format
      (6) - (Summary Only Rpt )  .......  shows only Summary report

      Sort Options            Toggle  Options            Configure Options
      ------------      ----------------------------     -----------------
      (N)ame           (P)ause           Screen full     (K)    Setup menu
      (D)ate           (C)lear         Screen  first     (X)    Alarm menu
      (T)ime           (I)nclude    Copyright notice
      (S)ize           (R)everse      Sort direction
      (E)xtension
      (A)ttribute       NOTE       use  '}' for printer output
      (O)ff             IE         DIRKA }prn <enter>

         Usage: DIRKA  [path \ filespec]  [/options]  [}device] <enter>
HELP
)
  check_output "$name help" "$expected" "$actual"
  [ "$(grep -c . <<<"$actual")" -eq 19 ] || fail "$name help: expected the title and 18 lines"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "error report checks passed"
