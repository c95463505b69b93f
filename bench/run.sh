#!/usr/bin/env bash
# Times the one-per-line report of dirka and dirka-across against the floor program (getdents64 over
# the directory, fstatat on 520 entries, one write: the least a listing can cost) and against ls -l,
# on directories of realistic long names (bench/make_fixture.c, fixed seed) of 520, 10,000, 100,000
# and 1,000,000 entries, on a 520-entry directory whose parent holds 100,000 entries, and on an empty
# directory. The commands run in interleaved rounds (A B C ..., A B C ...) and the table shows the
# median time with its quartiles, the round-by-round ratios, the peak memory and the bytes per entry.
# Every program runs from inside the fixture directory and lists "." there.
#   bench/run.sh [build-dir]       (default: build-release, configured and built here as Release)
# Environment:
#   DIRKA_BASE=dir        a build of another commit, timed beside this one ("dirka (base)"); the
#                         reports of both builds must then be byte-identical on every fixture
#   DIRKA_BENCH_SIZES     the entry counts (default "520 10000 100000 1000000")
#   DIRKA_BENCH_FIXTURES  a directory to keep the fixtures in between runs (default: a temporary one)
#   DIRKA_BENCH_ROUNDS    rounds for directories up to 10,000 entries (default 21; fewer above)
# On a shared machine, pinning helps: taskset -c 2-7 bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${1:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >/dev/null
cmake --build "$build" --target dirka dirka-across dirka_make_fixture dirka_floor dirka_pair_timer >/dev/null
base=${DIRKA_BASE:-}
[ -z "$base" ] || [ -x "$base/dirka" ] || { echo "bench: no dirka in DIRKA_BASE=$base" >&2; exit 1; }
sizes=${DIRKA_BENCH_SIZES:-520 10000 100000 1000000}
rounds=${DIRKA_BENCH_ROUNDS:-21}
work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
# No dot anywhere in the fixture path: builds from before the directory test looked only at the
# last component (a DIRKA_BASE build) take "." in an ancestor's name as a file spec.
fixtures=${DIRKA_BENCH_FIXTURES:-$work/fixtures}
case $fixtures in *.*) echo "bench: no dot allowed in $fixtures" >&2; exit 1 ;; esac
mkdir -p "$fixtures"
fixtures=$(cd "$fixtures" && pwd)
export TZ=UTC LC_ALL=C
TableLimit=520  # entries the listing table holds; the rest are only counted

fixture() {  # $1 = name, $2 = entries, $3 = seed; made once, kept when DIRKA_BENCH_FIXTURES is set
  local dir=$fixtures/$1
  if [ ! -e "$fixtures/$1-done" ]; then
    rm -rf "$dir"
    "$build/bench/make_fixture" "$dir" "$2" "$3"
    touch "$fixtures/$1-done"
  fi
}
fixture empty 0 1
for n in $sizes; do fixture "n$n" "$n" 16; done
fixture parent 100000 17
if [ ! -e "$fixtures/parent-child-done" ]; then
  "$build/bench/make_fixture" "$fixtures/parent/Project Files 2024" 520 18
  touch "$fixtures/parent-child-done"
fi

# The reports of this build and of the base build must be the same bytes on every fixture.
compare_reports() {  # $1 = directory
  local program
  for program in dirka dirka-across; do
    (cd "$1" && "$build/$program" . /1 "}$work/new.txt" >/dev/null 2>&1 &&
      "$base/$program" . /1 "}$work/old.txt" >/dev/null 2>&1) ||
      { echo "bench: $program failed in $1" >&2; exit 1; }
    cmp -s "$work/new.txt" "$work/old.txt" ||
      { echo "bench: $program report differs from the base build's in $1" >&2; exit 1; }
  done
}

ms() { awk -v t="$1" 'BEGIN { printf "%.2f", t / 1000 }'; }
declare -A figure

# Times the commands of one case and prints their table rows; $1 = case label, $2 = directory,
# $3 = entries (for bytes per entry), $4 = rounds.
measure() {
  local label=$1 dir=$2 entries=$3 n=$4
  local names=("floor" "ls -l" "dirka /1 }file" "dirka-across /1 }file") ids=(floor ls dirka across)
  local commands=(-- "$build/bench/floor" . "$work/floor.txt"
    -- ls -l .
    -- "$build/dirka" . /1 "}$work/report.txt"
    -- "$build/dirka-across" . /1 "}$work/report-across.txt")
  if [ -n "$base" ]; then
    names+=("dirka (base)")
    ids+=(base)
    commands+=(-- "$base/dirka" . /1 "}$work/report-base.txt")
    compare_reports "$dir"
  fi
  local lines i=0
  lines=$(cd "$dir" && "$build/bench/pair_timer" "$n" "${commands[@]}")
  while read -r median p25 p75 peak floor_ratio floor_p25 floor_p75 ls_ratio _ _; do
    local name=${names[$i]} id=${ids[$i]}
    local per_entry=-
    ((entries > 0)) && per_entry=$(awk -v k="$peak" -v n="$entries" 'BEGIN { printf "%.0f", k * 1024 / n }')
    printf '| %s | `%s` | %s (%s–%s) | %s (%s–%s) | %s | %s | %s |\n' "$label" "$name" \
      "$(ms "$median")" "$(ms "$p25")" "$(ms "$p75")" "$floor_ratio" "$floor_p25" "$floor_p75" \
      "$ls_ratio" "$peak" "$per_entry"
    figure[$label $id floor]=$floor_ratio
    figure[$label $id bytes]=$per_entry
    figure[$label $id median]=$median
    i=$((i + 1))
  done <<<"$lines"
  if [ -n "$base" ]; then
    figure[$label vs base]=$(awk -v a="${figure[$label dirka median]}" -v b="${figure[$label base median]}" \
      'BEGIN { printf "%.3f", a / b }')
  fi
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
pinned=""
[ "$(nproc)" = "$(nproc --all)" ] || pinned=" (this run on $(nproc) of them)"
echo "Machine: $(nproc --all) CPUs${pinned}, ${cpu:-unknown CPU}; $(uname -sr); build: $(basename "$build") (Release)"
[ -z "$base" ] || echo "Base build: $base"
echo
echo "| case | command | median ms (quartiles) | vs floor (quartiles) | vs ls -l | peak KiB | bytes per entry |"
echo "|:-----|:--------|----------------------:|---------------------:|---------:|---------:|----------------:|"
measure "empty" "$fixtures/empty" 0 "$rounds"
for n in $sizes; do
  r=$rounds
  ((n >= 100000)) && r=$(( rounds > 9 ? 9 : rounds ))
  ((n >= 1000000)) && r=$(( rounds > 5 ? 5 : rounds ))
  measure "$n" "$fixtures/n$n" "$n" "$r"
done
measure "520 in 100000" "$fixtures/parent/Project Files 2024" 520 "$rounds"

verdict() {  # $1 = figure, $2 = limit
  if [ -z "$1" ] || [ "$1" = "-" ]; then echo "not measured"; else
    awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "missed") }'
  fi
}
goal() {  # $1 = text, $2 = figure, $3 = limit
  echo "| $1 | ${2:--} | $3 | $(verdict "${2:-}" "$3") |"
}
echo
echo "| goal | figure | limit | |"
echo "|:-----|-------:|------:|:--|"
goal '`dirka /1 }file` vs floor, empty directory' "${figure[empty dirka floor]:-}" 1.20
goal '`dirka /1 }file` vs floor, 520 entries' "${figure[520 dirka floor]:-}" 1.15
goal '`dirka /1 }file` vs floor, 100,000 entries' "${figure[100000 dirka floor]:-}" 1.50
goal '`dirka /1 }file` vs floor, 1,000,000 entries' "${figure[1000000 dirka floor]:-}" 1.60
goal '`dirka /1 }file` vs the base build, 520 entries in a parent of 100,000' \
  "${figure[520 in 100000 vs base]:-}" 0.55
goal '`dirka /1 }file` peak bytes per entry, 1,000,000 entries' \
  "${figure[1000000 dirka bytes]:-}" 60
goal 'bytes sent to an 80 x 25 terminal vs its plain text, worst listing' "$(bash bench/screen_bytes.sh "$build" worst)" 1.30
if [ -n "$base" ]; then
  echo
  echo "Reports byte-identical to the base build's on every fixture."
fi
