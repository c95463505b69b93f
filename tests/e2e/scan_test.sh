#!/usr/bin/env bash
# Runs dirka on a small fixture tree and checks which entries it lists and how many. The layout of
# the listing is checked elsewhere; here only the names and counts matter.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-scan-XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/docs"
printf '%1000s' '' >"$tree/readme.txt"
printf '%234s' '' >"$tree/notes.txt"
printf 'x' >"$tree/Long Name File.txt"
printf 'secret' >"$tree/.secret"
printf 'ro' >"$tree/locked.dat"
chmod 444 "$tree/locked.dat"
printf 'in' >"$tree/docs/inner.txt"
touch -d '2001-02-03 04:05:06' "$tree"/* "$tree"/.secret "$tree/docs"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs dirka in the tree with the report in a file; prints the report without CR.
listing() {
  local report="$work/report.txt"
  rm -f "$report"
  (cd "$tree" && "$DIRKA" "$@" "}$report" </dev/null >"$work/stdout" 2>"$work/stderr")
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code for: $*"
  tr -d '\r' <"$report"
}

# The lines naming an entry: the name stands alone as a word (case as the settings show it).
entry_lines() { grep -ciE "(^|[[:space:]])$1([[:space:]]|$)" <<<"$2"; }

expect_listed() {
  local output=$1
  shift
  for name in "$@"; do
    local pattern=${name//./ *\\.}
    pattern=${pattern//\~/\\~}
    [ "$(entry_lines "$pattern" "$output")" -eq 1 ] || fail "$name not listed exactly once"
  done
}

expect_absent() {
  local output=$1
  shift
  for name in "$@"; do
    local pattern=${name//./ *\\.}
    pattern=${pattern//\~/\\~}
    [ "$(entry_lines "$pattern" "$output")" -eq 0 ] || fail "$name listed but should not be"
  done
}

all=$(listing /1)
expect_listed "$all" README.TXT NOTES.TXT LONGNA~1.TXT SECRET~1 LOCKED.DAT DOCS
expect_absent "$all" INNER.TXT
if grep -qE '(^|[[:space:]])\.\.?([[:space:]]|$)' <<<"$all"; then fail "a dot entry was listed"; fi
if grep -qiE '([0-9]+) entries' <<<"$all"; then
  count=$(grep -oiE '([0-9]+) entries' <<<"$all" | grep -oE '[0-9]+')
  [ "$count" -eq 6 ] || fail "count $count, expected 6"
fi
if grep -qi 'bytes' <<<"$all"; then
  grep -q '1,243' <<<"$all" || fail "total of 1,243 bytes not shown"
fi

# A DOS path with a spec: only the text files of the tree, none of the subdirectory.
txt=$(listing "C:$tree/*.txt" /1)
expect_listed "$txt" README.TXT NOTES.TXT LONGNA~1.TXT
expect_absent "$txt" LOCKED.DAT DOCS SECRET~1 INNER.TXT

# The subdirectory by its name in another case; its dot entries are never listed.
for argument in DOCS 'docs\'; do
  sub=$(listing "$argument" /1)
  expect_listed "$sub" INNER.TXT
  expect_absent "$sub" README.TXT DOCS
  if grep -qE '(^|[[:space:]])\.\.?([[:space:]]|$)' <<<"$sub"; then fail "a dot entry was listed for $argument"; fi
done

# The substring pattern keeps the names holding it.
pattern=$(listing '*OTE*' /1)
expect_listed "$pattern" NOTES.TXT
expect_absent "$pattern" README.TXT LOCKED.DAT

if [ "$failures" -ne 0 ]; then
  echo "--- last report:"
  cat "$work/report.txt"
  echo "--- stderr:"
  cat "$work/stderr"
  exit 1
fi
echo "scan_test: all checks passed"
