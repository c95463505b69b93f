#!/usr/bin/env bash
# Whole directories on the built programs: 3,000 real entries listed with --whole (or
# wholeDirectory = yes) are all there, in the order asked for, in a report file and in a pipe, with
# the summary's count over all of them; without it the table's 520 and the two notes; and on a
# terminal the pages of a whole listing, a key for the next one and Esc to end.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
: "${TESTS_DIR:?}"

# Eight characters: its own alias, whatever other runs leave beside it in the same directory.
work=$(mktemp -d "${TMPDIR:-/tmp}/dkwhXXXX")
source "$TESTS_DIR/e2e/tmux_support.sh"
count=3000
big=$work/tree
mkdir -p "$big" "$work/out" "$work/config/dirka"
# Names of 8 letters and a 3-letter extension are their own aliases; sizes and dates repeat, so
# that the equal keys of /S and /D are put into name order.
(
  cd "$big" || exit 1
  extensions=(TXT DAT LOG)
  for i in $(seq 1 $count); do
    name=$(printf 'W%07d.%s' $(((i * 7919) % 100000)) "${extensions[i % 3]}")
    printf "%$((i % 17))s" '' >"$name"
    echo "$name" >>"../month$((i % 9 + 1))"
  done
  for m in $(seq 1 9); do xargs touch -d "2021-0$m-04 05:06:08" <"../month$m"; done
) || { echo "FAIL: cannot make the directory"; exit 1; }

# run NAME PROGRAM ARGS...: runs in $big with XDG_CONFIG_HOME=$work/config, stderr into NAME.err.
run() {
  local name=$1
  shift
  (cd "$big" && XDG_CONFIG_HOME=$work/config timeout 60 "$@" </dev/null >"$work/out/$name.out" 2>"$work/$name.err")
  code=$?
}

# The entry names of a one-per-line report, in their order.
names() { sed -n 's/^ \(W[0-9]\{7\}\) *\.\([A-Z]\{3\}\) .*/\1.\2/p' "$1"; }

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  base=$(basename "$program")
  run whole "$program" --whole /1 /N "}$work/out/whole.rep"
  [ "$code" -eq 0 ] || fail "$base --whole exits $code: $(cat "$work/whole.err")"
  [ -s "$work/whole.err" ] && fail "$base --whole wrote to stderr: $(cat "$work/whole.err")"
  names "$work/out/whole.rep" >"$work/listed"
  [ "$(wc -l <"$work/listed")" -eq $count ] || fail "$base --whole listed $(wc -l <"$work/listed") entries"
  LC_ALL=C sort -c "$work/listed" 2>/dev/null || fail "$base --whole /N: not in name order"
  (cd "$big" && ls | LC_ALL=C sort) | cmp -s - "$work/listed" || fail "$base --whole: not every entry"
  grep -q "Bytes used in   $count    Files" "$work/out/whole.rep" ||
    fail "$base --whole: the summary does not count $count files: $(grep 'Bytes used' "$work/out/whole.rep")"

  # A pipe gets the same listing.
  run pipe "$program" --whole /1 /N "}"
  cmp -s "$work/out/pipe.out" "$work/out/whole.rep" || fail "$base --whole into a pipe differs from the file"

  # Size, then name within equal sizes, as sort(1) puts them.
  run size "$program" --whole /1 /S "}$work/out/size.rep"
  sed -n 's/^ \(W[0-9]\{7\}\) *\.\([A-Z]\{3\}\) [ AHRS]* *\([0-9,]*\) .*/\3 \1.\2/p' "$work/out/size.rep" |
    tr -d , >"$work/sizes"
  [ "$(wc -l <"$work/sizes")" -eq $count ] || fail "$base --whole /S listed $(wc -l <"$work/sizes") entries"
  LC_ALL=C sort -c -k1,1n -k2,2 "$work/sizes" 2>/dev/null || fail "$base --whole /S: not by size, then name"
  run reversed "$program" --whole /1 /S/R "}$work/out/reversed.rep"
  names "$work/out/reversed.rep" | tac | cmp -s - <(sed 's/.* //' "$work/sizes") ||
    fail "$base --whole /S/R is not the reverse of /S"

  # The settings file's field does what --whole does; a bad value is named with its line.
  printf '# mine\nwholeDirectory = yes\n' >"$work/config/dirka/$base.conf"
  run field "$program" /1 /N "}$work/out/field.rep"
  cmp -s "$work/out/field.rep" "$work/out/whole.rep" || fail "$base wholeDirectory = yes differs from --whole"
  run shown "$program" --settings
  grep -qx 'wholeDirectory = yes *# from the file' "$work/out/shown.out" ||
    fail "$base --settings: $(grep wholeDirectory "$work/out/shown.out")"
  printf 'wholeDirectory = maybe\n' >"$work/config/dirka/$base.conf"
  run bad "$program" /1 "}$work/out/bad.rep"
  grep -qF "$base.conf:1: wholeDirectory must be yes or no, not \"maybe\"; line ignored" "$work/bad.err" ||
    fail "$base: a bad wholeDirectory is not named: $(cat "$work/bad.err")"
  rm -f "$work/config/dirka/$base.conf"

  # Without it: the table, and a note for each limit that applied, naming --whole.
  run table "$program" /1 /N "}$work/out/table.rep"
  [ "$code" -eq 0 ] || fail "$base exits $code"
  [ "$(names "$work/out/table.rep" | wc -l)" -eq 520 ] || fail "$base without --whole listed other than 520"
  grep -q "^$base: 2480 more matching entries were not listed .*; --whole lists them all\$" "$work/table.err" ||
    fail "$base: no note of the entries left out: $(cat "$work/table.err")"
  grep -q "^$base: the 520 entries are listed in the file system's order, unsorted .*--whole sorts them all\$" \
    "$work/table.err" || fail "$base: no note of the unsorted listing: $(cat "$work/table.err")"
  run summary "$program" /6
  [ "$(wc -l <"$work/summary.err")" -eq 1 ] || fail "$base /6: notes other than the one left-out: $(cat "$work/summary.err")"
done

# On a terminal: the whole listing in pages, a key for the next page, Esc ends it at a prompt.
start "'$DIRKA' --whole /1 /N"
wait_for "$prompt" || fail "terminal: no page prompt"
first=$(screen | grep -oE 'W[0-9]{7}' | head -1)
[ "$first" = "$(head -1 "$work/listed" | cut -c1-8)" ] || fail "terminal: the first page starts with $first"
shown() { pane | grep -oE 'W[0-9]{7}' | sort -u | wc -l; }
before=$(shown)
tmuxc send-keys ' '
wait_until [ "$(shown)" -gt "$before" ] || fail "terminal: no second page after a key"
wait_for "$prompt" || fail "terminal: no prompt after the second page"
tmuxc send-keys Escape
wait_for "DIRKA-EXIT=" || fail "terminal: Esc did not end the listing"
pane | grep -q "DIRKA-EXIT=0" || fail "terminal: exit code $(pane | grep -o 'DIRKA-EXIT=[0-9]*')"

# Five columns to the end: the summary counts every entry.
start "'$DIRKA' --whole /5P"
wait_for "DIRKA-EXIT=" || fail "terminal /5: did not end"
pane | grep -q "$count Files" || fail "terminal /5: the summary does not count $count files"

finish_tests "whole directory: all passed"
