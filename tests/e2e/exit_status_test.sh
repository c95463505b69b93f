#!/usr/bin/env bash
# What the caller of the programs sees: exit status 2 and one line on standard error for an error
# report (on a terminal as well, after the screen), a note of the first unknown option
# letter, --help and --version as whole arguments (anything longer is refused).
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
: "${TESTS_DIR:=$(cd "$(dirname "$0")/.." && pwd)}"

work=$(mktemp -d /tmp/dkXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here"
printf 'abc' >"$work/here/alpha.txt"
dos=$(printf 'C:%s' "$work" | tr '/' '\\' | tr 'a-z' 'A-Z')
version=$(sed -n 's/^project(dirka VERSION \([0-9.]*\).*/\1/p' "$TESTS_DIR/../CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project version in CMakeLists.txt"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run PROGRAM ARGS...: in $work/here with no input; $out, $err and $code as the run left them.
run() {
  out=$(cd "$work/here" && timeout 20 "$@" </dev/null 2>"$work/err")
  code=$?
  err=$(cat "$work/err")
}

# on_terminal COMMAND: runs it with standard output on a pseudo-terminal (standard error goes to
# $work/tty-err); the terminal's bytes land in $work/tty-out and the exit code in $code.
on_terminal() {
  (cd "$work/here" && TERM=xterm timeout 20 script -qefc "$1 2>'$work/tty-err'" /dev/null </dev/null >"$work/tty-out")
  code=$?
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")

  # Error reports: exit code 2 and one line on standard error naming the path and the reason.
  run "$program" "$work/nosuch"
  [ "$code" -eq 2 ] || fail "$name missing path: exit code $code"
  [ "$err" = "$name: $dos\\NOSUCH\\: path not found" ] || fail "$name missing path: stderr: $err"
  grep -q '^ Error # 3' <<<"$out" || fail "$name missing path: no report on the screen: $out"
  run "$program" 'Q:\X'
  [ "$code" -eq 2 ] || fail "$name unmapped drive: exit code $code"
  [ "$err" = "$name: Q:\\X\\: invalid drive" ] || fail "$name unmapped drive: stderr: $err"
  # A pipe does not hide the failure.
  (cd "$work/here" && timeout 20 "$program" 'C:\NOSUCH' </dev/null 2>"$work/err" | cat >/dev/null; exit "${PIPESTATUS[0]}")
  code=$?
  [ "$code" -eq 2 ] || fail "$name missing path into a pipe: exit code $code"
  grep -qF "$name: C:\\NOSUCH\\: path not found" "$work/err" || fail "$name into a pipe: stderr: $(cat "$work/err")"
  # A report that cannot be created: the report, exit code 2, and the reason from the host.
  run "$program" "}$work/nosuch/report.txt"
  [ "$code" -eq 2 ] || fail "$name report in a missing directory: exit code $code"
  grep -q ': path not found$' <<<"$err" || fail "$name report in a missing directory: stderr: $err"

  # On a terminal the screen shows the report, and standard error gets the same line.
  on_terminal "'$program' 'C:\\NOSUCH'"
  [ "$code" -eq 2 ] || fail "$name missing path on a terminal: exit code $code"
  [ "$(cat "$work/tty-err")" = "$name: C:\\NOSUCH\\: path not found" ] ||
    fail "$name missing path on a terminal: stderr: $(cat "$work/tty-err")"
  grep -q 'NOSUCH' "$work/tty-out" || fail "$name missing path on a terminal: no report drawn"
  # With standard error on the terminal too, the line comes after the screen, once it is restored.
  (cd "$work/here" && TERM=xterm timeout 20 script -qefc "'$program' 'C:\\NOSUCH'" /dev/null </dev/null >"$work/tty-out")
  after=$(LC_ALL=C sed -n 's/.*\x1b\[?25h//p' "$work/tty-out" | tr -d '\r' | LC_ALL=C sed 's/\x1b[78]//g; s/\x1b\[[^a-zA-Z]*[a-zA-Z]//g')
  [ "$after" = "$name: C:\\NOSUCH\\: path not found" ] ||
    fail "$name missing path, standard error on the terminal: after the screen: $(printf '%q' "$after")"

  # A listing and the help screens.
  run "$program" /1
  [ "$code" -eq 0 ] || fail "$name listing: exit code $code: $err"
  [ -z "$err" ] || fail "$name listing: stderr: $err"
  run "$program" '/?'
  [ "$code" -eq 1 ] || fail "$name /?: exit code $code"
  help=$out
  run "$program" --help
  [ "$code" -eq 0 ] || fail "$name --help: exit code $code"
  [ "$out" = "$help" ] || fail "$name --help: not the help screen: $out"
  [ -z "$err" ] || fail "$name --help: stderr: $err"

  # --version: one line from the project's version, nothing drawn even on a terminal.
  run "$program" --version
  [ "$code" -eq 0 ] || fail "$name --version: exit code $code"
  [ "$out" = "$name $version" ] || fail "$name --version printed: $out"
  [ -z "$err" ] || fail "$name --version: stderr: $err"
  run "$program" /S --version '}report.txt'
  [ "$out" = "$name $version" ] || fail "$name --version among others printed: $out"
  [ -e "$work/here/report.txt" ] && fail "$name --version among others opened the report"
  on_terminal "'$program' --version"
  [ "$code" -eq 0 ] || fail "$name --version on a terminal: exit code $code"
  [ "$(cat "$work/tty-out")" = "$name $version"$'\r' ] ||
    fail "$name --version on a terminal wrote: $(od -c "$work/tty-out" | head -5)"
  # Only whole arguments: anything longer is an unknown long option, and nothing is listed.
  run "$program" --versions /1
  [ "$code" -eq 2 ] || fail "$name --versions: exit code $code"
  [ -z "$out" ] || fail "$name --versions: something was listed: $out"
  [ "$err" = "$name: unknown option --versions (see $name --help)" ] || fail "$name --versions: stderr: $err"

  # Unknown option letters: the first one of the run is named once; the listing is unchanged.
  # The entry lines, without the disk figures that other processes change between runs.
  run "$program" /1
  plain=$(grep -i '^ alpha ' <<<"$out")
  run "$program" -la /1 /W
  [ "$code" -eq 0 ] || fail "$name -la /W: exit code $code"
  [ "$err" = "$name: option letter l is not known (see $name /H)" ] || fail "$name -la /W: stderr: $err"
  run "$program" -l /1
  [ "$(grep -i '^ alpha ' <<<"$out")" = "$plain" ] || fail "$name -l: the listing changed: $out"
  run "$program" /S/R -R3 /nr /1
  [ -z "$err" ] || fail "$name known letters only: stderr: $err"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "exit status checks passed"
