#!/usr/bin/env bash
# The bytes dirka writes to an 80 x 25 terminal against the plain text the terminal shows: the
# one-per-line (/1) and five-column (/5) listings of 520 realistic names (bench/make_fixture.c, fixed
# seed), in colour and in monochrome, each run on a pseudo-terminal (bench/screen_bytes.c) with a
# key typed ahead for every page prompt. The plain text is the same listing written to a pipe: the
# UTF-8 lines of every row shown, trailing blanks dropped, with line ends. Prints a table of both
# per page of 25 rows and their ratio; with "worst" as the second argument, only the largest ratio.
#   bench/screen_bytes.sh [build-dir [worst]]   (default: build-release, configured here when new)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-release}
[[ $build = /* ]] || build=$root/$build
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >/dev/null
cmake --build "$build" --target dirka dirka_make_fixture dirka_screen_bytes >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-screen-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The listed directory is D:\LIST whatever the temporary path; no settings file is read.
mkdir "$work/drive"
"$build/bench/make_fixture" "$work/drive/list" 520 16
export TZ=UTC LC_ALL=C HOME=$work XDG_CONFIG_HOME=$work DIRKA_DRIVES="D=$work/drive"
Rows=25
Keys=100  # more than the pages of either listing

worst=0
table=""
for layout in /1 /5; do
  for colours in colour monochrome; do
    settings=(env TERM=xterm-256color)
    [ "$colours" = colour ] || settings+=(NO_COLOR=1)
    sent=$(cd "$work/drive/list" && "${settings[@]}" "$build/bench/screen_bytes" "$Rows" 80 "$Keys" -- "$build/dirka" "$layout")
    # The plain text only: not the note that the 520 entries are listed unsorted.
    read -r lines plain < <(cd "$work/drive/list" && "${settings[@]}" "$build/dirka" "$layout" </dev/null 2>/dev/null | wc -lc)
    row=$(awk -v s="$sent" -v p="$plain" -v l="$lines" -v r="$Rows" \
      'BEGIN { printf "%.0f | %.0f | %.2f", s * r / l, p * r / l, s / p }')
    table+="| \`dirka $layout\` | $colours | $row |"$'\n'
    worst=$(awk -v a="$worst" -v b="$sent" -v p="$plain" 'BEGIN { r = b / p; printf "%.2f", (r > a ? r : a) }')
  done
done
if [ "${2:-}" = worst ]; then
  echo "$worst"
  exit 0
fi
echo "| listing | screen | bytes per page | plain text per page | ratio |"
echo "|:--------|:-------|---------------:|--------------------:|------:|"
printf '%s' "$table"
