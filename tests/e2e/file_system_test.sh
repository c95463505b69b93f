#!/usr/bin/env bash
# File system cases a listing meets on Linux: an unreadable directory, a directory that is gone,
# dangling links and link loops, a FIFO (never opened), a 5 GiB sparse file, more entries than the
# table holds, and menus whose executable cannot be written. None crashes, hangs or misreports.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkfsXXXXXX")
work=$(cd "$work" && pwd)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
# Other users must reach the copies run as an unprivileged user.
chmod 755 "$work"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# As root, runs a command as an unprivileged user so that permissions hold; else runs it as it is.
unprivileged=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    unprivileged=(none)
  fi
fi

# listing DIR PROGRAM ARGS...: runs in DIR with no input; report in $work/rep, screen in $work/scr.
listing() {
  local dir=$1
  shift
  rm -f "$work/rep"
  (cd "$dir" && timeout 20 "$@" "}$work/rep" </dev/null >"$work/scr" 2>"$work/err")
  code=$?
  tr -d '\r' <"$work/rep" >"$work/report" 2>/dev/null || : >"$work/report"
  grep -q 'Sanitizer\|runtime error' "$work/err" && fail "sanitizer report for $*: $(head -5 "$work/err")"
  return 0
}

expect_line() { grep -qF -- "$2" "$work/report" || fail "$1: no line '$2' in the report: $(cat "$work/report")"; }

tree=$work/tree
mkdir "$tree"
printf 'abc' >"$tree/small.txt"
truncate -s 5G "$tree/sparse.bin"
ln -s nowhere "$tree/dangling"
ln -s loop2 "$tree/loop1"
ln -s loop1 "$tree/loop2"
ln -s . "$tree/self"
mkfifo "$tree/pipe"
mkdir "$tree/locked"
touch "$tree/locked/inside.txt"
chmod 000 "$tree/locked"
touch -h -d '2003-04-05 06:07:08' "$tree"/* "$tree"
big=$work/big
mkdir "$big"
(cd "$big" && seq -f 'f%04g.txt' 1 600 | xargs touch)

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")

  # Links, a FIFO that would block anyone opening it, a sparse file and an unreadable subdirectory:
  # all listed, sizes and totals exact.
  listing "$tree" "$program" /1
  [ "$code" -eq 0 ] || fail "$name: the tree listing exited $code: $(cat "$work/err")"
  for row in 'Dangling|A|0' 'Loop1|A|0' 'Loop2|A|0' 'Pipe|S|0' 'Sparse +\.BIN|A|5,368,709,120' 'Small +\.TXT|A|3'; do
    IFS='|' read -r entry attribute size <<<"$row"
    grep -qE "^ $entry +$attribute +($size|${size//,/}) " "$work/report" ||
      fail "$name: no entry '$row' in the report: $(cat "$work/report")"
  done
  expect_line "$name tree" ' Bytes used in     6    Files   5,368,709,123'
  expect_line "$name tree" ' Bytes allocated in  Clusters   5,368,713,216'
  grep -qE '^ (Locked|Self) .*<Dir>' "$work/report" || fail "$name: the subdirectories are not listed"
  [ "$(grep -cE '<Dir>' "$work/report")" -eq 2 ] || fail "$name: expected 2 directories: $(cat "$work/report")"
  grep -qF 'Waste       4,093' "$work/scr" ||
    (cd "$tree" && timeout 20 "$program" /1 </dev/null | grep -qF 'Waste       4,093') ||
    fail "$name: the screen summary does not show a waste of 4,093"

  # More entries than the table holds: 520 listed, a note of the rest on stderr.
  listing "$big" "$program" /1
  [ "$code" -eq 0 ] || fail "$name: the big listing exited $code"
  [ "$(grep -c '^ F[0-9]\{4\} *\.TXT' "$work/report")" -eq 520 ] || fail "$name: not 520 entries listed"
  expect_line "$name big" ' Bytes used in   520    Files               0'
  grep -qF '80 more matching entries were not listed' "$work/err" || fail "$name: no note of 80 unlisted entries: $(cat "$work/err")"
  grep -qF 'the listing and its totals cover the first 520 found in directory order' "$work/err" ||
    fail "$name: the note does not say what the listing covers: $(cat "$work/err")"

  # A directory that was listed and is gone by the next run: the path error report, exit code 2.
  mkdir "$work/gone"
  touch "$work/gone/file.txt"
  listing "$work" "$program" 'C:'"$work"'/gone' /1
  grep -qE '^ File +\.TXT' "$work/report" || fail "$name: the directory was not listed before it was removed"
  rm -rf "$work/gone"
  listing "$work" "$program" 'C:'"$work"'/gone' /1
  [ "$code" -eq 2 ] || fail "$name: a removed directory exited $code"
  grep -q 'Error # 3' "$work/scr" || fail "$name: no path error for a removed directory: $(cat "$work/scr")"
  # The working directory itself removed: listing it finds nothing and says so.
  mkdir "$work/cwd"
  (cd "$work/cwd" && rmdir "$work/cwd" && timeout 20 "$program" /1 </dev/null >"$work/scr" 2>"$work/err")
  code=$?
  [ "$code" -eq 0 ] || [ "$code" -eq 2 ] || fail "$name: a removed working directory exited $code: $(cat "$work/err")"
  grep -q 'Sanitizer\|runtime error' "$work/err" && fail "$name: sanitizer report for a removed working directory"

  # An unreadable directory, as a user the permissions hold for.
  if [ "${unprivileged[0]:-}" = none ]; then
    echo "note: unreadable directory case skipped, running as root without setpriv"
  else
    cp "$program" "$work/copy"
    chmod 755 "$work/copy"
    (cd "$tree" && timeout 20 "${unprivileged[@]}" "$work/copy" 'C:'"$tree"'/locked' /1 </dev/null >"$work/scr" 2>"$work/err")
    code=$?
    [ "$code" -eq 2 ] || fail "$name: an unreadable directory exited $code: $(cat "$work/err")"
    grep -q 'Error # 5' "$work/scr" || fail "$name: no access error for an unreadable directory: $(cat "$work/scr")"
    grep -q '^copy: C:.*\\LOCKED\\: permission denied$' "$work/err" ||
      fail "$name: no permission line for an unreadable directory: $(cat "$work/err")"
    grep -q 'Sanitizer\|runtime error' "$work/err" && fail "$name: sanitizer report for an unreadable directory"
    rm -f "$work/copy"
  fi

  # The menus on a read-only copy in a read-only directory: the error line, exit code 1, no change.
  ro=$work/ro
  mkdir "$ro"
  cp "$program" "$ro/dirka"
  cp "$ro/dirka" "$work/saved"
  chmod 555 "$ro/dirka" "$ro"
  for letter in K X; do
    if [ "${unprivileged[0]:-}" = none ]; then
      # Root writes anyway: a file size limit makes the write fail instead.
      out=$(cd "$tree" && trap '' XFSZ && ulimit -f 64 && exec timeout 20 "$ro/dirka" /$letter <<<"" 2>"$work/err")
    else
      out=$(cd "$tree" && timeout 20 "${unprivileged[@]}" "$ro/dirka" /$letter <<<"" 2>"$work/err")
    fi
    code=$?
    [ "$code" -eq 1 ] || fail "$name /$letter: a read-only executable exited $code"
    grep -q '^Error writing to Executable File!$' <<<"$out" || fail "$name /$letter: no error line for a read-only executable"
    cmp -s "$ro/dirka" "$work/saved" || fail "$name /$letter: the read-only executable changed"
    [ "$(ls -A "$ro")" = dirka ] || fail "$name /$letter: stray files: $(ls -A "$ro")"
  done
  chmod 755 "$ro"
  rm -rf "$ro" "$work/saved"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "file system checks passed"
