#!/usr/bin/env bash
# Times dirka and dirka-across (report to a file) against ls -l and ls -1 on the same directories of
# 520, 10,000 and 100,000 entries, and prints a markdown table of the median times, their ratio to
# ls -l, and the peak memory of each. Every program runs from inside the fixture directory and lists
# "." there. The figures are for reading; the script fails only when a run itself goes wrong.
#   bench/run.sh [build-dir]      (default: build-release, configured and built here as Release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${1:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
[ -x /usr/bin/time ] || { echo "bench: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
# No dot anywhere in the fixture path: a "." in a directory name makes "." name an entry of the
# parent instead of the directory to list.
work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TZ=UTC LC_ALL=C
report=$work/report.txt
TableLimit=520  # entries the listing table holds; the rest are only counted

make_fixture() {  # $1 = number of entries
  local dir="$work/d$1"
  mkdir -p "$dir"
  (cd "$dir" && seq -f 'file%06g.txt' 1 "$1" | xargs touch -d '2024-03-01 10:00:00')
  echo "$dir"
}

# A dirka run that fails, or leaves a report without the entry lines, must never be timed as if it
# had listed the directory.
check_report() {  # $1 = exit code, $2 = expected entry lines, $3 = label
  local lines
  lines=$(grep -c '  10:00 am' "$report" 2>/dev/null || true)
  if [ "$1" -ne 0 ] || [ "${lines:-0}" -ne "$2" ]; then
    echo "bench: $3 failed (exit code $1, $lines of $2 entry lines); the start of its report:" >&2
    head -n 20 "$report" >&2 2>/dev/null || true
    exit 1
  fi
}

# Median wall time in microseconds over $runs runs (after one warm-up run) of the command, run in
# the current directory; checks a dirka run's report when $expect is set.
median_time() {  # $1 = runs, $2 = expected entry lines or "", $3... = command
  local runs=$1 expect=$2 label="$3 $4"; shift 2
  local times=() i start end code
  for ((i = 0; i <= runs; i++)); do
    rm -f "$report"
    start=$EPOCHREALTIME
    code=0
    "$@" >/dev/null 2>&1 || code=$?
    end=$EPOCHREALTIME
    if [ -n "$expect" ]; then check_report "$code" "$expect" "$label"; elif [ "$code" -ne 0 ]; then
      echo "bench: $label failed with exit code $code" >&2
      exit 1
    fi
    ((i == 0)) || times+=($(( ${end/./} - ${start/./} )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

peak_memory() {  # $@ = command; peak resident set in KiB
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$work/rss"
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "Machine: $(nproc) CPUs, ${cpu:-unknown CPU}; $(uname -sr); build: $(basename "$build") (Release)"
echo
echo "| entries | command | median time (ms) | time vs ls -l | peak memory (KiB) | memory vs ls -l |"
echo "|--------:|:--------|-----------------:|--------------:|------------------:|----------------:|"
declare -A ratio memory_ratio
for n in 520 10000 100000; do
  dir=$(make_fixture "$n")
  runs=$(( n > 10000 ? 7 : 21 ))
  expect=$(( n < TableLimit ? n : TableLimit ))
  cd "$dir"
  ls_l_time=$(median_time "$runs" "" ls -l .)
  ls_l_rss=$(peak_memory ls -l .)
  for label in "ls -l" "ls -1" "dirka /1 }file" "dirka-across /1 }file"; do
    case $label in
      "ls -l") t=$ls_l_time r=$ls_l_rss ;;
      "ls -1") t=$(median_time "$runs" "" ls -1 .) r=$(peak_memory ls -1 .) ;;
      "dirka /1 }file" | "dirka-across /1 }file")
        program=$build/${label%% *}
        t=$(median_time "$runs" "$expect" "$program" . /1 "}$report")
        r=$(peak_memory "$program" . /1 "}$report")
        ;;
    esac
    ratio[$n ${label%% *}]=$(awk -v a="$t" -v b="$ls_l_time" 'BEGIN { printf "%.2f", a / b }')
    memory_ratio[$n ${label%% *}]=$(awk -v a="$r" -v b="$ls_l_rss" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | `%s` | %s | %s | %s | %s |\n' "$n" "$label" \
      "$(awk -v t="$t" 'BEGIN { printf "%.2f", t / 1000 }')" "${ratio[$n ${label%% *}]}" "$r" \
      "${memory_ratio[$n ${label%% *}]}"
  done
  cd "$root"
done

verdict() {  # $1 = figure, $2 = limit
  awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "missed") }'
}
echo
echo "| target | figure | limit | |"
echo "|:-------|-------:|------:|:--|"
echo "| \`dirka /1 }file\` time vs ls -l, 520 entries | ${ratio[520 dirka]} | 0.40 | $(verdict "${ratio[520 dirka]}" 0.40) |"
echo "| \`dirka /1 }file\` time vs ls -l, 100,000 entries | ${ratio[100000 dirka]} | 0.10 | $(verdict "${ratio[100000 dirka]}" 0.10) |"
echo "| \`dirka /1 }file\` memory vs ls -l, 100,000 entries | ${memory_ratio[100000 dirka]} | 0.50 | $(verdict "${memory_ratio[100000 dirka]}" 0.50) |"
