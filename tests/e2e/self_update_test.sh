#!/usr/bin/env bash
# The setup menu writes its answers back into the program's own executable: a scripted setup run
# on a copy changes only the 25 settings bytes after the marker, the next run of that copy uses
# them, and a failed write-back leaves the file as it was.
set -u
export TZ=UTC LC_ALL=C
source "$(dirname "$0")/support.sh"

# A lower-case 8.3 name, so that finding the listed directory does not depend on how host names
# map onto DOS names.
work=
for _ in 1 2 3 4 5 6 7 8; do
  candidate=/tmp/dk$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
  if mkdir -m 700 "$candidate" 2>/dev/null; then
    work=$candidate
    break
  fi
done
[ -n "$work" ] || { echo "cannot make a temporary directory"; exit 1; }
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

fixture=$work/fixture
mkdir "$fixture"
make_three_files "$fixture"
# Every run lists the fixture as its current directory.
cd "$fixture" || exit 1

# Enter on n questions.
enters() { printf '\n%.0s' $(seq "$1"); }

# 0-based offset of the settings block: right after the one marker in the file.
block_offset() {
  local matches
  matches=$(grep -obaF '{{dirka-settings-block}}' "$1" | cut -d: -f1)
  if [ "$(printf '%s\n' "$matches" | grep -c .)" != 1 ]; then
    echo "marker not found exactly once in $1" >&2
    return 1
  fi
  echo $((matches + 24))
}

block_bytes() { od -An -tx1 -v -j "$(block_offset "$1")" -N25 "$1" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }

# Every byte that differs between the two files lies inside the block of the first.
only_block_differs() {
  local off first last
  off=$(block_offset "$1") || return 1
  first=$((off + 1))
  last=$((off + 25))
  cmp -l "$1" "$2" | awk -v a="$first" -v b="$last" '$1 < a || $1 > b { bad = 1; print "differs at " $1 } END { exit bad }'
}

defaults='04 00 04 00 00 01 00 01 01 00 03 00 00 01 01 01 01 08 00 32 00 0a 00 01 01'

check_program() {
  local label=$1 program=$2 other_program=$3
  local dir=$work/$label
  mkdir "$dir"
  cp "$program" "$dir/dirka"
  cp "$other_program" "$dir/other"
  cp -p "$dir/dirka" "$dir/original"
  local copy=$dir/dirka

  [ "$(block_bytes "$copy")" = "$defaults" ] || fail "$label: fresh block is $(block_bytes "$copy")"

  # Enter everywhere, then a key other than N: the unchanged block is written back.
  { enters 15; printf 'q'; } | "$copy" /K "}$dir/before.txt" >"$dir/screen0.txt"
  local rc=$?
  [ $rc = 0 ] || fail "$label: unchanged setup exited $rc"
  cmp -s "$copy" "$dir/original" || fail "$label: writing the unchanged block changed the file"
  grep -q 'Review your choices' "$dir/screen0.txt" || fail "$label: no review box on the screen"
  [ "$(ls -A "$dir" | wc -l)" = 5 ] || fail "$label: stray files: $(ls -A "$dir")"
  for name in ALPHA BETA GAMMA; do
    grep -qi "$name" "$dir/before.txt" || fail "$label: $name missing from the listing before setup"
  done

  # Summary only, sorted by size in reverse; the rest unchanged.
  printf '62n' | "$copy" /K >/dev/null
  rc=$?
  [ $rc = 0 ] || fail "$label: setup exited $rc"
  local expected='02 00 06 00 00 01 00 01 00 00 03 00 00 01 01 01 01 08 00 32 00 0a 00 01 01'
  [ "$(block_bytes "$copy")" = "$expected" ] || fail "$label: block after setup is $(block_bytes "$copy")"
  only_block_differs "$dir/original" "$copy" || fail "$label: bytes outside the block changed"
  [ -x "$copy" ] || fail "$label: the copy lost its execute bit"
  [ "$(stat -c %a "$copy")" = "$(stat -c %a "$dir/original")" ] || fail "$label: mode bits changed"

  "$copy" "}$dir/after.txt" </dev/null >/dev/null
  for name in ALPHA BETA GAMMA; do
    if grep -qi "$name" "$dir/after.txt"; then fail "$label: summary-only run still lists $name"; fi
  done
  [ -s "$dir/after.txt" ] || fail "$label: summary-only run wrote no report"

  # N in the review runs the questions again and writes the second answers.
  { enters 15; printf 'n3'; } | "$copy" /K >/dev/null
  expected='02 00 03 00 00 01 00 01 00 00 03 00 00 01 01 01 01 08 00 32 00 0a 00 01 01'
  [ "$(block_bytes "$copy")" = "$expected" ] || fail "$label: block after redo is $(block_bytes "$copy")"

  # The other program keeps its own block.
  cmp -s "$dir/other" "$other_program" || fail "$label: the other program's file changed"
  [ "$(block_bytes "$dir/other")" = "$defaults" ] || fail "$label: the other program's block changed"

  # A failed write: the error line, exit code 1, the file unchanged and no stray copy. The file
  # size limit makes the copy's write fail; the signal it raises must not end the program.
  cp -p "$copy" "$dir/saved"
  local out
  out=$(ulimit -f 64; exec "$copy" /K <<<"")
  rc=$?
  [ $rc = 1 ] || fail "$label: failed write (file size limit) exited $rc"
  grep -q '^Error writing to Executable File!$' <<<"$out" || fail "$label: no error line on a failed write"
  cmp -s "$copy" "$dir/saved" || fail "$label: a failed write changed the file"
  [ "$(ls -A "$dir" | wc -l)" = 7 ] || fail "$label: stray files after a failed write: $(ls -A "$dir")"

  chmod a-w "$dir"
  if touch "$dir/probe" 2>/dev/null; then
    rm -f "$dir/probe"
    echo "note: $label: read-only directory case skipped, this user may write into it"
  else
    # A program this user cannot replace saves into the user's settings file instead.
    out=$(XDG_CONFIG_HOME=$work/config-$label "$copy" /K "}NUL" <<<"")
    rc=$?
    [ $rc = 0 ] || fail "$label: read-only directory exited $rc"
    grep -q '^Saved in ' <<<"$out" || fail "$label: no 'Saved in' line for a read-only directory"
    ls "$work/config-$label"/dirka/*.conf >/dev/null 2>&1 || fail "$label: no user settings file for a read-only directory"
    cmp -s "$copy" "$dir/saved" || fail "$label: a read-only directory write changed the file"
  fi
  chmod u+w "$dir"
}

check_program down "$DIRKA" "$DIRKA_ACROSS"
check_program across "$DIRKA_ACROSS" "$DIRKA"

if [ $failures != 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "self-update: all checks passed"
