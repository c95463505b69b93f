#!/usr/bin/env bash
# Names as a Linux user types them: a last component that is the exact name of an existing entry
# lists that entry alone, through its 8.3 alias, also for a file without a dot (Makefile), a long
# name whose alias shares its basis with another, a name outside code page 437, and an absolute
# path. Directories keep the dot rule, and a name in other letters is read as before.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkrnXXXXXX")
trap 'rm -rf "$work"' EXIT
here=$work/here
mkdir -p "$here/sub" "$here/Plain" "$here/dir.x"
printf '%0912d' 0 >"$here/Makefile"
printf '%077d' 0 >"$here/MAKEFILE.BAK"
printf '%0123d' 0 >"$here/Long Name File.txt"
printf '%04567d' 0 >"$here/Long Name Folder.txt"
printf '%033d' 0 >"$here/sub/Makefile"
printf '%044d' 0 >"$here/$(printf '\346\227\245\346\234\254').txt"
printf '%055d' 0 >"$here/Plain/inside.txt"
printf '%066d' 0 >"$here/dir.x/inner.txt"
touch -d '2020-03-04 05:06:08' "$here"/* "$here"/*/*
# The working directory as the program names it (the scratch directory's name gets an alias).
(cd "$here" && "$DIRKA" /6 "}$work/base.txt" </dev/null >/dev/null 2>&1)
dos=$(sed -n 's/^ Directory is  \(.*\)\r$/\1/p' "$work/base.txt")
# The same typed as a whole path: its directories are shown as typed, in capitals.
typed=$(printf 'C:%s' "$here" | tr '/' '\\' | tr 'a-z' 'A-Z')

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# listing PROGRAM ARG SPEC DIRECTORY COUNT BYTES: the report of ARG names DIRECTORY and the file
# spec SPEC, and holds COUNT files of BYTES bytes in all.
listing() {
  local program=$1 arg=$2 spec=$3 directory=$4 count=$5 bytes=$6 report=$work/report.txt
  rm -f "$report"
  (cd "$here" && timeout 20 "$program" "$arg" "}$report" </dev/null >/dev/null 2>"$work/err")
  local code=$?
  local what="$(basename "$program") '$arg'"
  [ "$code" -eq 0 ] || { fail "$what: exit code $code: $(cat "$work/err")"; return; }
  grep -qxF " Directory is  $directory"$'\r' "$report" || fail "$what: $(grep -a 'Directory is' "$report")"
  grep -qxF " FileSpec  is  ($spec)"$'\r' "$report" || fail "$what: $(grep -a 'FileSpec' "$report")"
  grep -qaE "^ Bytes used in +$count +Files? +$bytes"$'\r$' "$report" ||
    fail "$what: $(grep -a 'Bytes used' "$report")"
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  listing "$program" Makefile 'MAKEFILE.' "$dos" 1 912
  listing "$program" "$here/Makefile" 'MAKEFILE.' "$typed" 1 912
  listing "$program" "C:$here/Makefile" 'MAKEFILE.' "$typed" 1 912
  listing "$program" sub/Makefile 'MAKEFILE.' "$dos\\SUB" 1 33
  listing "$program" 'Long Name File.txt' 'LONGNA~1.TXT' "$dos" 1 123
  listing "$program" 'Long Name Folder.txt' 'LONGNA~2.TXT' "$dos" 1 4,567
  listing "$program" "$here/Long Name Folder.txt" 'LONGNA~2.TXT' "$typed" 1 4,567
  listing "$program" "$(printf '\346\227\245\346\234\254').txt" '__~1.TXT' "$dos" 1 44
  # Directories: without a dot listed whole, with one a spec of that entry unless a / follows.
  listing "$program" Plain '*.*' "$dos\\PLAIN" 1 55
  listing "$program" dir.x/ '*.*' "$dos\\DIR.X" 1 66
  listing "$program" dir.x 'DIR.X' "$dos" 0 0
  # Wildcards and other letters are read as before.
  listing "$program" 'Makefile*' 'MAKEFILE.*' "$dos" 2 989
  (cd "$here" && "$program" makefile </dev/null >/dev/null 2>"$work/err")
  code=$?
  [ "$code" -eq 2 ] || fail "$(basename "$program") makefile: exit code $code"
  grep -qF "$dos\\MAKEFILE\\: path not found" "$work/err" || fail "$(basename "$program") makefile: $(cat "$work/err")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "real name checks passed"
