#!/usr/bin/env bash
# Times dirka and dirka-across (report to a file) against ls -l and ls -1 on the same directories of
# 520, 10,000 and 100,000 entries, and prints the ratios and the peak memory of each.
#   bench/run.sh [build-dir]      (default: build-release, configured and built here with -O2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
if [ ! -x "$build/dirka" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >/dev/null
fi
cmake --build "$build" >/dev/null
command -v /usr/bin/time >/dev/null || { echo "bench: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC LC_ALL=C

make_fixture() {  # $1 = number of entries
  local dir="$work/d$1"
  mkdir -p "$dir"
  (cd "$dir" && seq -f 'file%06g.txt' 1 "$1" | xargs touch -d '2024-03-01 10:00:00')
  echo "$dir"
}

# Median wall time in milliseconds over $runs runs of the command, and its peak resident memory.
measure() {
  local runs=$1; shift
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  local rss
  rss=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
  echo "$median $rss"
}

printf '%-9s %-22s %10s %8s %10s\n' entries command "time(us)" "vs ls-l" "peak(KiB)"
for n in 520 10000 100000; do
  dir=$(make_fixture "$n")
  runs=$(( n > 10000 ? 5 : 21 ))
  read -r ls_l ls_l_rss < <(measure "$runs" ls -l "$dir")
  for label in "ls -l" "ls -1" "dirka /1 }file" "dirka-across /1 }file"; do
    case $label in
      "ls -l") t=$ls_l; r=$ls_l_rss ;;
      "ls -1") read -r t r < <(measure "$runs" ls -1 "$dir") ;;
      "dirka /1 }file") read -r t r < <(cd "$dir" && measure "$runs" "$OLDPWD/$build/dirka" /1 "}$work/out.txt") ;;
      "dirka-across /1 }file") read -r t r < <(cd "$dir" && measure "$runs" "$OLDPWD/$build/dirka-across" /1 "}$work/out.txt") ;;
    esac
    ratio=$(awk -v a="$t" -v b="$ls_l" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '%-9s %-22s %10s %8s %10s\n' "$n" "$label" "$t" "$ratio" "$r"
  done
done
