#!/usr/bin/env bash
# Runs both programs on a fixture tree with each layout into a report file and compares the listing
# part of the report (the entry lines and the printed rule) byte for byte with the expected files in
# listing_report/. The header above and the summary below the listing are not compared.
set -euo pipefail

expected_dir="$TESTS_DIR/e2e/listing_report"
# The programs see host paths as DOS paths, so the work directory gets a short lower-case name.
made=$(mktemp -d /tmp/dkXXXXXX)
work=$(tr 'A-Z' 'a-z' <<<"$made")
[ "$work" = "$made" ] || { mkdir "$work"; rmdir "$made"; }
trap 'rm -rf "$work"' EXIT
export TZ=UTC

tree="$work/tree"
mkdir "$tree"
head -c 25307 /dev/zero >"$tree/command.com"
head -c 100 /dev/zero >"$tree/alpha.txt"
head -c 12345678 /dev/zero >"$tree/big.dat"
: >"$tree/readme"
printf 'abc' >"$tree/.hidden"
head -c 4096 /dev/zero >"$tree/notes.doc"
mkdir "$tree/subdir"
touch -d '1991-04-07 13:07:08' "$tree/command.com"
touch -d '2005-01-02 00:05:00' "$tree/alpha.txt"
touch -d '1999-12-31 23:59:58' "$tree/big.dat"
touch -d '2000-06-15 12:00:00' "$tree/readme"
touch -d '1991-04-07 09:05:00' "$tree/.hidden"
touch -d '1985-03-03 03:03:03' "$tree/notes.doc"
touch -d '2010-10-10 10:10:10' "$tree/subdir"
chmod 444 "$tree/alpha.txt"

# The listing part of a report: the lines before the printed rule (as many as the expected file has
# before its rule) and the rule itself without the line end that the summary writes after it.
listing_part() {
  local report=$1 lines=$2
  awk -v want="$lines" '
    { line[NR] = $0 }
    /^  ?---*\r?$/ && !rule { rule = NR }
    END {
      if (!rule) exit 1
      for (i = rule - want + 1; i < rule; i++) printf "%s\n", line[i]
      sub(/\r$/, "", line[rule]); printf "%s", line[rule]
    }' "$report"
}

failures=0
compare() {
  local name=$1 expected=$2 actual=$3
  # REGENERATE=1 rewrites the expected files from this run (check them by eye before committing).
  [ -z "${REGENERATE:-}" ] || cp "$actual" "$expected"
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL: $name differs from $(basename "$expected") (cat -A; expected first):"
    cat -A "$expected"; echo; echo '---'; cat -A "$actual"; echo
    failures=$((failures + 1))
  fi
}

run_layout() {
  local program=$1 label=$2 layout=$3
  # Report names are DOS names: eight characters at most before the dot.
  local report="$work/${label:0:1}${label: -1}$layout.rep" expected="$expected_dir/$label-$layout.txt"
  (cd "$work" && "$program" tree "/$layout" "}$(basename "$report")" >/dev/null)
  local count
  count=$(wc -l <"$expected")
  listing_part "$report" "$((count + 1))" >"$work/$label-$layout.listing" ||
    { echo "FAIL: $label /$layout: no printed rule in the report"; failures=$((failures + 1)); return; }
  compare "$label /$layout" "$expected" "$work/$label-$layout.listing"
}

for layout in 1 2 3 5; do
  run_layout "$DIRKA" dirka "$layout"
  run_layout "$DIRKA_ACROSS" dirka-across "$layout"
done

# The programs differ only where their builds do: in the one-entry-per-line layout the size and
# date columns (name, extension, attributes and time agree), and in the three- and five-column
# layouts only the order of the very same cells.
# Name, extension and attributes are the first 20 columns, the time and its two spaces the last 10.
outside_size_and_date() { awk '!/----/ { sub(/\r$/, ""); print substr($0, 1, 20) "|" substr($0, length($0) - 9) }' "$1"; }
if ! diff <(outside_size_and_date "$work/dirka-1.listing") <(outside_size_and_date "$work/dirka-across-1.listing"); then
  echo "FAIL: /1 listings differ outside the size and date columns"
  failures=$((failures + 1))
fi
cells() { # file, cell width, separator width, left cell extra width
  awk -v w="$2" -v s="$3" -v x="$4" '!/----/ {
      sub(/\r$/, ""); pos = 1; width = w + x
      while (pos <= length($0)) { cell = substr($0, pos, width); if (cell ~ /[^ ]/) print cell; pos += width + s; width = w }
    }' "$1" | sed -E 's/^ +//' | sort
}
for spec in "3 22 5 2" "5 15 1 0"; do
  read -r layout width separator extra <<<"$spec"
  if ! diff <(cells "$work/dirka-$layout.listing" "$width" "$separator" "$extra") \
            <(cells "$work/dirka-across-$layout.listing" "$width" "$separator" "$extra"); then
    echo "FAIL: /$layout listings do not hold the same cells"
    failures=$((failures + 1))
  fi
  if cmp -s "$work/dirka-$layout.listing" "$work/dirka-across-$layout.listing"; then
    echo "FAIL: /$layout listings are in the same order in both programs"
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "listing reports match"
