#!/usr/bin/env bash
# Both programs run to their end on the host: no arguments, an absolute host path written with its
# drive, and a mapped drive whose root is missing.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES

# Lower-case letters and digits only, so that every directory name is a short name as it stands.
tmp=
for _ in 1 2 3 4 5 6 7 8 9 10; do
  candidate=/tmp/dk$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
  if mkdir "$candidate" 2>/dev/null; then tmp=$candidate; break; fi
done
[[ -n $tmp ]] || { echo "FAIL could not make a temporary directory"; exit 1; }
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/sub"
touch -d '2024-03-05 10:20:30' "$tmp/alpha.txt" "$tmp/sub/beta.txt"

failed=0
fail() {
  echo "FAIL $1"
  failed=1
}

# Runs a program with its words; leaves its standard output in $out and its exit code in $code.
run() {
  out=$("$@" </dev/null 2>"$tmp/stderr")
  code=$?
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")
  start=$PWD

  cd "$tmp" || exit 1
  run "$program"
  cd "$start" || exit 1
  [[ $code -eq 0 ]] || fail "$name with no arguments: exit $code"
  [[ $out == *ALPHA* || $out == *Alpha* || $out == *alpha* ]] || fail "$name with no arguments does not list alpha.txt: $out"
  [[ $out != *"Error #"* ]] || fail "$name with no arguments reported an error: $out"
  [[ $PWD == "$start" ]] || fail "$name changed the shell's directory"

  run "$program" "C:$tmp/sub"
  [[ $code -eq 0 ]] || fail "$name C:$tmp/sub: exit $code"
  [[ $out == *BETA* || $out == *Beta* || $out == *beta* ]] || fail "$name C:$tmp/sub does not list beta.txt: $out"
  [[ $out != *ALPHA* && $out != *Alpha* && $out != *alpha* ]] || fail "$name C:$tmp/sub lists the parent: $out"
  [[ $out != *"Error #"* ]] || fail "$name C:$tmp/sub reported an error: $out"

  out=$(DIRKA_DRIVES="D=/nonexistent" "$program" "D:" </dev/null 2>"$tmp/stderr")
  code=$?
  [[ $code -eq 2 ]] || fail "$name on a missing mapped root: exit $code"
  [[ $out == *"Error #"* ]] || fail "$name on a missing mapped root shows no error report: $out"

  out=$("$program" "Q:" </dev/null 2>"$tmp/stderr")
  code=$?
  [[ $code -eq 2 ]] || fail "$name on an unmapped drive: exit $code"
  [[ $out == *"Error #"* ]] || fail "$name on an unmapped drive shows no error report: $out"

  # A report sent to a file leaves standard output empty; a lone "}" gives the report alone.
  out=$(cd "$tmp" && "$program" "C:$tmp/sub" "}$tmp/report.txt" </dev/null | wc -c)
  [[ $out -eq 0 ]] || fail "$name with a report file wrote $out bytes to standard output"
  (cd "$tmp" && "$program" "C:$tmp/sub" "}" </dev/null >"$tmp/stdout-report")
  cmp -s "$tmp/stdout-report" "$tmp/report.txt" || fail "$name: the report on standard output differs from the file"

  # A typed UTF-8 name finds its directory and shows as its listing would name it.
  mkdir -p "$tmp/caf"$'\xc3\xa9'
  touch "$tmp/caf"$'\xc3\xa9'"/inner.txt"
  out=$(cd "$tmp" && "$program" /1 "caf"$'\xc3\xa9' </dev/null)
  [[ $out == *Inner* ]] || fail "$name: a typed accented directory was not listed: $out"
  [[ $out == *"CAF"$'\xc3\x89'* ]] || fail "$name: the accented path is not shown upper-cased: $out"

  # An empty argument is no argument: the path before it still counts.
  run "$program" "C:$tmp/sub" ""
  [[ $out == *BETA* || $out == *Beta* ]] || fail "$name: an empty argument replaced the path: $out"

  # The note about entries past the table comes after everything drawn, never inside the screen.
  mkdir -p "$tmp/many"
  (cd "$tmp/many" && seq -f 'f%04g.txt' 1 530 | xargs touch)
  last=$(cd "$tmp/many" && "$program" /6 </dev/null 2>&1 | tail -n 1)
  [[ $last == *"10 more matching entries were not listed"* ]] || fail "$name: the note is not the last line: $last"

  # A working directory that was removed is an error, never a listing of another directory.
  mkdir "$tmp/gone"
  (cd "$tmp/gone" && rmdir "$tmp/gone" && "$program" </dev/null >"$tmp/out" 2>"$tmp/stderr")
  code=$?
  [[ $code -eq 2 ]] || fail "$name in a removed directory: exit $code"
  grep -q "cannot find the current directory" "$tmp/stderr" || fail "$name in a removed directory: no message"
  [[ ! -s "$tmp/out" ]] || fail "$name in a removed directory listed something: $(cat "$tmp/out")"
done
exit $failed
