#!/usr/bin/env bash
# Host names a DOS listing cannot show as they are: control codes, invalid UTF-8, the longest names,
# names equal but for case or once cut short, names of dots and blanks only, leading dots. Both
# programs list them without crashing, never put a raw control code on the screen or in a report,
# and give every name the same alias each run and whatever order the names were created in.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

# An 8-character name is already a valid short name, so its alias does not depend on what other
# runs keep beside it in the temporary directory (the reports compared below show the path).
work=$(mktemp -d "${TMPDIR:-/tmp}/dkbXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
tree=$work/tree

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

long255=$(printf 'n%.0s' $(seq 251)).txt
# 85 three-byte characters: 255 bytes of valid UTF-8.
longUtf8=$(for _ in $(seq 85); do printf '\xe2\x82\xac'; done)
names=(
  $'esc\x1b[31mred' $'new\nline.txt' $'tab\there.c' $'del\x7f.dat' $'\x01\x02\x1f' $'ctl.\x1b\x07'
  $'bad\xff\xfe.txt' $'\xc3\x28' $'\xed\xa0\x80.txt' $'\xf4\x90\x80\x80' $'caf\xc3\xa9.txt'
  "$long255" "$longUtf8" "${long255:0:241}.longextension"
  Readme.txt README.TXT readme.txt README.txt
  longfilename01.txt longfilename02.txt longfilename03.txt longfilename04.txt longfilename05.txt
  longfilename06.txt longfilename07.txt longfilename08.txt longfilename09.txt longfilename10.txt
  longfilename11.txt 'long name.txt' 'long.name.txt' longname.txt~
  '...' '. .' ' ' '  .  ' '.. ..' ' .txt' 'x.' 'x..'
  .hidden .Hidden ..x .a.b.c .txt
)

# Creates the tree with the names in the given order (forward or reverse).
make_tree() {
  rm -rf "$tree"
  mkdir "$tree"
  local i
  if [ "$1" = forward ]; then
    for ((i = 0; i < ${#names[@]}; i++)); do : >"$tree/${names[i]}"; done
  else
    for ((i = ${#names[@]} - 1; i >= 0; i--)); do : >"$tree/${names[i]}"; done
  fi
  mkdir "$tree/"$'dir\x1bname'
  touch -d '2003-04-05 06:07:08' "$tree"/* "$tree"/.[!.]* "$tree"/..?*
}

# Bytes 0-31 other than CR and LF, and 127: none may appear.
has_control() {
  local stripped
  stripped=$(LC_ALL=C tr -d '\000-\011\013\014\016-\037\177' <"$1" | wc -c)
  [ "$stripped" -ne "$(wc -c <"$1")" ]
}

# run LABEL PROGRAM ARGS...: the listing of the tree as a report file and as plain screen output.
run() {
  local label=$1 program=$2
  shift 2
  (cd "$tree" && timeout 20 "$program" "$@" "}$work/$label.rep" </dev/null >"$work/$label.scr0" 2>"$work/$label.err0")
  local code=$?
  [ "$code" -eq 0 ] || fail "$label: report run exited $code: $(cat "$work/$label.err0")"
  (cd "$tree" && timeout 20 "$program" "$@" </dev/null 2>"$work/$label.err" | cat >"$work/$label.scr")
  code=${PIPESTATUS[0]}
  [ "$code" -eq 0 ] || fail "$label: screen run exited $code: $(cat "$work/$label.err")"
  grep -q 'Sanitizer\|runtime error' "$work/$label.err0" "$work/$label.err" && fail "$label: sanitizer report"
  for file in "$work/$label.rep" "$work/$label.scr"; do
    [ -s "$file" ] || fail "$label: $(basename "$file") is empty"
    has_control "$file" && fail "$label: raw control code in $(basename "$file"): $(od -c "$file" | grep -m3 '\\0[0-3][0-7]\|033\|177')"
  done
}

without_disk_space() { sed -E 's/[0-9,]+ ?(Used|Free)/# \1/' "$1"; }

option_sets=("/1" "/2" "/3" "/5" "/1/I/N" "/1/E" "/1/O")
programs=("down:$DIRKA" "across:$DIRKA_ACROSS")

make_tree forward
for entry in "${programs[@]}"; do
  build=${entry%%:*} program=${entry#*:}
  for options in "${option_sets[@]}"; do
    label="$build${options//\//_}"
    run "$label" "$program" $options
    run "$label.again" "$program" $options
    cmp -s "$work/$label.rep" "$work/$label.again.rep" || fail "$label: two runs gave different reports"
    # The disk's used and free bytes on the screen belong to the host and may change meanwhile.
    cmp -s <(without_disk_space "$work/$label.scr") <(without_disk_space "$work/$label.again.scr") ||
      fail "$label: two runs gave different screens"
  done
done

# Every entry is listed once: each name, the directory and no dot entry.
count=$(grep -cE '^ [^ ]' <(tr -d '\r' <"$work/down_1.rep" | sed -n '/Directory of/,/-----/p' | sed '1,2d;$d'))
[ "$count" -eq $((${#names[@]} + 1)) ] || fail "listed $count entries, expected $((${#names[@]} + 1))"
# The aliases are all different (name and extension columns of the one-per-line report).
dups=$(tr -d '\r' <"$work/down_1.rep" | sed -n '/Directory of/,/-----/p' | sed '1,2d;$d' | cut -c1-14 | sort | uniq -d)
[ -z "$dups" ] || fail "aliases listed twice: $dups"

# The same names created in the opposite order give the same listing.
make_tree reverse
for entry in "${programs[@]}"; do
  build=${entry%%:*} program=${entry#*:}
  for options in "${option_sets[@]}"; do
    label="$build${options//\//_}"
    run "$label.reverse" "$program" $options
    cmp -s "$work/$label.rep" "$work/$label.reverse.rep" ||
      fail "$label: another creation order changed the report: $(diff <(tr -d '\r' <"$work/$label.rep") <(tr -d '\r' <"$work/$label.reverse.rep") | head -6)"
  done
done

# The same bytes in the directories above the listed one: the shown path never carries them.
deep=$work/$'esc\x1b[2Jdir'/"$long255"/$'tab\tnl\ndir'
mkdir -p "$deep"
: >"$deep/"$'inner\x1b.txt'
tree=$deep
for entry in "${programs[@]}"; do
  build=${entry%%:*} program=${entry#*:}
  run "$build.deep" "$program" /1
  grep -q 'INNER_~1' <(tr '[:lower:]' '[:upper:]' <"$work/$build.deep.rep") || fail "$build: the deep entry is not listed"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "bad name checks passed"
