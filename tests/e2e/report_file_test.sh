#!/usr/bin/env bash
# A report to a regular file replaces the old file only when the report is complete: a run that
# ends in an error report, a write that fails (file size limit, full disk) or a signal leaves the
# old file as it was and no other file beside it. A complete report keeps the file's mode, owner,
# symbolic link and other names; FIFOs and devices are written directly.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkrfXXXXXX")
work=$(cd "$work" && pwd)
cleanup() {
  [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir "$work/tree" "$work/out"
(cd "$work/tree" && seq -f 'file%03g.txt' 1 300 | xargs touch)
touch -d '2021-02-03 04:05:06' "$work/tree"/*
out=$work/out

# What is in the report directory, one name per line, hidden names included.
names() { (cd "$out" && ls -A | sort | tr '\n' ' '); }

# run PROGRAM ARGS...: in the tree with no input; exit code in $code, stderr in $work/err.
run() {
  (cd "$work/tree" && timeout 20 "$@" </dev/null >"$work/screen" 2>"$work/err")
  code=$?
}

fresh() {
  rm -rf "$out"
  mkdir "$out"
  echo keep >"$out/old.txt"
}

expect_kept() {
  [ "$(cat "$out/old.txt" 2>/dev/null)" = keep ] || fail "$1: old.txt was changed: $(head -c 80 "$out/old.txt" | od -c | head -2)"
  [ "$(names)" = "old.txt " ] || fail "$1: files beside the report: $(names)"
}

expect_report() {
  grep -q "Directory of" "$1" 2>/dev/null || fail "$2: $1 holds no report"
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  label=$(basename "$program")

  # An error report keeps the old file (the run used to empty it).
  fresh
  run "$program" missing/ "}$out/old.txt"
  grep -q "Path not found" "$work/screen" || fail "$label: no error report for a missing path"
  expect_kept "$label: error report"
  run "$program" missing/ "}$out/new.txt"
  [ ! -e "$out/new.txt" ] || fail "$label: an error report created new.txt"

  # A complete report replaces the file and keeps its mode and owner.
  fresh
  chmod 640 "$out/old.txt"
  [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$out/old.txt"
  owner_before=$(stat -c %u:%g "$out/old.txt")
  run "$program" /1 "}$out/old.txt"
  [ "$code" -eq 0 ] || fail "$label: a complete report exited $code: $(cat "$work/err")"
  expect_report "$out/old.txt" "$label: complete report"
  [ "$(stat -c %a "$out/old.txt")" = 640 ] || fail "$label: mode became $(stat -c %a "$out/old.txt")"
  [ "$(stat -c %u:%g "$out/old.txt")" = "$owner_before" ] || fail "$label: owner became $(stat -c %u:%g "$out/old.txt")"
  [ "$(names)" = "old.txt " ] || fail "$label: files beside a complete report: $(names)"

  # The same through a DOS path.
  fresh
  run "$program" /1 "}C:${out//\//\\}\\old.txt"
  expect_report "$out/old.txt" "$label: report through a DOS path"

  # A symbolic link stays a link; the file it names gets the report, also when it is not there yet.
  fresh
  mkdir "$out/sub"
  echo keep >"$out/sub/real.txt"
  ln -s sub/real.txt "$out/link.txt"
  ln -s sub/later.txt "$out/dangling.txt"
  run "$program" /1 "}$out/link.txt"
  run "$program" /1 "}$out/dangling.txt"
  [ -L "$out/link.txt" ] && [ -L "$out/dangling.txt" ] || fail "$label: a symbolic link was replaced by a file"
  expect_report "$out/sub/real.txt" "$label: report through a link"
  expect_report "$out/sub/later.txt" "$label: report through a dangling link"
  [ "$(cd "$out/sub" && ls -A | tr '\n' ' ')" = "later.txt real.txt " ] || fail "$label: files beside the linked report: $(ls -A "$out/sub")"

  # A file with a second name is written where it is, so both names see the report.
  fresh
  ln "$out/old.txt" "$out/twin.txt"
  run "$program" /1 "}$out/old.txt"
  expect_report "$out/twin.txt" "$label: second name of the report file"

  # A write past the file size limit fails cleanly (no signal ends the run): exit 2, a message,
  # the old file kept.
  fresh
  (cd "$work/tree" && ulimit -f 4 && exec "$program" /1 "}$out/old.txt" </dev/null >/dev/null 2>"$work/err")
  code=$?
  [ "$code" -eq 2 ] || fail "$label: file size limit gave exit $code"
  grep -q "cannot write the report to $out/old.txt: File too large" "$work/err" || fail "$label: file size limit: stderr was: $(cat "$work/err")"
  expect_kept "$label: file size limit"

  # A signal while the run waits for a key (the setup menu) keeps the old file.
  fresh
  rm -f "$work/keys"
  mkfifo "$work/keys"
  sleep 30 >"$work/keys" &
  holder=$!
  (cd "$work/tree" && exec "$program" /K "}$out/old.txt" <"$work/keys" >/dev/null 2>&1) &
  pid=$!
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
  expect_kept "$label: SIGTERM at the setup menu"

  # A FIFO is written directly, and NUL creates nothing.
  fresh
  mkfifo "$out/fifo"
  cat "$out/fifo" >"$work/from-fifo" &
  reader=$!
  run "$program" /1 "}$out/fifo"
  wait "$reader"
  expect_report "$work/from-fifo" "$label: report into a FIFO"
  [ -p "$out/fifo" ] || fail "$label: the FIFO was replaced"
  rm "$out/fifo"
  (cd "$out" && timeout 20 "$program" /1 "}nul" </dev/null >/dev/null 2>&1)
  expect_kept "$label: NUL"
done

# A read-only file of an unprivileged user stays protected: the report is refused, as before.
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  chmod 755 "$work" "$work/tree"
  fresh
  chmod 444 "$out/old.txt"
  chown -R 65534:65534 "$out"
  (cd "$work/tree" && setpriv --reuid=65534 --regid=65534 --clear-groups "$DIRKA" /1 "}$out/old.txt" </dev/null >/dev/null 2>"$work/err")
  code=$?
  [ "$code" -eq 2 ] || fail "read-only file: exit $code"
  grep -q "Permission denied" "$work/err" || fail "read-only file: stderr was: $(cat "$work/err")"
  expect_kept "read-only file"
elif [ "$(id -u)" -ne 0 ]; then
  fresh
  chmod 444 "$out/old.txt"
  run "$DIRKA" /1 "}$out/old.txt"
  [ "$code" -eq 2 ] || fail "read-only file: exit $code"
  expect_kept "read-only file"
fi

# A full disk: a small tmpfs (in a private mount namespace) with room for the old file only.
if unshare -rm true 2>/dev/null; then
  for program in "$DIRKA" "$DIRKA_ACROSS"; do
    label=$(basename "$program")
    fresh
    unshare -rm bash -c '
      mount -t tmpfs -o size=16k tmpfs "$1" || exit 99
      cd "$1" && echo keep >old.txt && head -c 8192 /dev/zero >filler
      cd "$2" && "$3" /1 "}$1/old.txt" </dev/null >/dev/null 2>"$4"
      echo "code=$?" >>"$4"
      [ "$(cat "$1/old.txt")" = keep ] || echo "old.txt was changed" >>"$4"
      [ "$(ls -A "$1" | tr "\n" " ")" = "filler old.txt " ] || echo "left: $(ls -A "$1")" >>"$4"
    ' full "$out" "$work/tree" "$program" "$work/err"
    if [ $? -eq 99 ]; then
      echo "note: full disk case skipped, tmpfs cannot be mounted here"
      break
    fi
    grep -q "No space left on device" "$work/err" || fail "$label: full disk: $(cat "$work/err")"
    grep -q "code=2" "$work/err" || fail "$label: full disk: $(cat "$work/err")"
    grep -q "changed\|left:" "$work/err" && fail "$label: full disk: $(cat "$work/err")"
  done
else
  echo "note: full disk case skipped, no private mount namespace"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "report file checks passed"
