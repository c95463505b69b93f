#!/usr/bin/env bash
# Times dirka and dirka-across against yardsticks on directories of realistic long names
# (bench/make_fixture.c, fixed seeds) and ends with a table of the goals met or missed. Each case
# runs its commands in interleaved rounds (bench/pair_timer.c) and shows, per command, the median
# wall time and processor time (user + system) with their quartiles, the round-by-round ratios of
# both to the case's yardsticks, the peak memory and the bytes per entry. The yardsticks:
#   floor          bench/floor.c: getdents64 over the directory, fstatat on 520 entries, one write
#   whole floor    bench/whole_floor.c: getdents64, fstatat on every entry, one write of as many
#                  bytes as `dirka --whole /1 }file` wrote for the same directory
#   ls -l >file    in the C locale and, beside the whole listings, in a UTF-8 one
# The cases: an empty directory and 520 entries; 10,000 entries, dirka also on one processor; 100,000
# and 1,000,000 entries on up to 7 processors and on one; 520 entries in a directory whose parent
# holds 100,000, on one processor; the bytes of an 80 x 25 page against its plain text (measured by
# bench/screen_bytes.sh where this tree has it); 520 entries on a FUSE file system that waits 1 ms in
# every metadata call (bench/slow_fs.c, mounted here); and, when the program accepts --whole,
# `dirka --whole /1 }file` at 10,000, 100,000 and 1,000,000 entries, also on one processor. "Up to 7
# processors" are the first 7 this script may run on, "one processor" the first of them. Every
# program runs from inside the fixture directory and lists "." there.
#   bench/run.sh [build-dir]       (default: build-release, configured and built here as Release)
# Environment:
#   DIRKA_BASE=dir          a build of another commit, timed beside this one ("base"); the reports of
#                           both builds must then be byte-identical on every fixture (with --whole
#                           too, when both accept it)
#   DIRKA_BENCH_QUICK=1     tiny fixtures and 3 rounds: runs every case in a minute or two to check
#                           the harness end to end; its figures are not the goals' cases
#   DIRKA_BENCH_LARGE       the large entry counts (default "100000 1000000")
#   DIRKA_BENCH_FIXTURES    a directory to keep the fixtures in between runs (default: a temporary one)
#   DIRKA_BENCH_ROUNDS      rounds up to 10,000 entries (default 21; at most 9 from 100,000 entries on,
#                           5 from 1,000,000 on, 7 on the slow file system)
#   DIRKA_BENCH_LOCALE      the UTF-8 locale of the second `ls -l` (default C.UTF-8)
# On a shared machine, pinning helps: taskset -c 2-8 bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-release}
[[ $build = /* ]] || build=$root/$build
base=${DIRKA_BASE:-}
[ -z "$base" ] || [ -x "$base/dirka" ] || { echo "bench: no dirka in DIRKA_BASE=$base" >&2; exit 1; }
if [ "${DIRKA_BENCH_QUICK:-0}" != 0 ]; then
  quick=1 mid=1000 parent_size=2000 slow_size=50 large=${DIRKA_BENCH_LARGE:-2000 4000}
  rounds=${DIRKA_BENCH_ROUNDS:-3}
else
  quick="" mid=10000 parent_size=100000 slow_size=520 large=${DIRKA_BENCH_LARGE:-100000 1000000}
  rounds=${DIRKA_BENCH_ROUNDS:-21}
fi
utf8_locale=${DIRKA_BENCH_LOCALE:-C.UTF-8}
TableLimit=520  # entries the listing table holds; the rest are only counted

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >/dev/null
cmake --build "$build" --target dirka dirka-across dirka_make_fixture dirka_floor dirka_whole_floor \
  dirka_pair_timer >/dev/null

# The slow file system needs libfuse3 to build and /dev/fuse and fusermount3 to mount.
slow_skip=""
if ! command -v pkg-config >/dev/null || ! pkg-config --exists fuse3; then
  slow_skip="libfuse3 is not installed (scripts/install-deps.sh --bench installs it)"
elif [ ! -c /dev/fuse ]; then
  slow_skip="there is no /dev/fuse"
elif ! command -v fusermount3 >/dev/null; then
  slow_skip="there is no fusermount3 (package fuse3)"
else
  cmake --build "$build" --target dirka_slow_fs >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dirka-bench-XXXXXX")
mnt=$work/mnt
# The slow file system is always unmounted before the work directory goes, and rm never crosses
# into a mount it could not take down.
cleanup() {
  if mountpoint -q "$mnt" 2>/dev/null; then
    fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -uz "$mnt" || true
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The timed programs run from copies made alike in the work directory: started from the file the
# linker wrote, the same bytes took some 30 microseconds longer (4 % of an empty listing, with two
# more page faults in the code) than started from a copy, which told two builds apart by where
# their files came from.
copy_programs() {  # $1 = a build directory, $2 = where its copies go
  mkdir -p "$2/bench"
  local tool
  for tool in dirka dirka-across bench/floor bench/whole_floor; do
    [ ! -x "$1/$tool" ] || cp "$1/$tool" "$2/$tool"
  done
}
copy_programs "$build" "$work/this"
timed=$work/this
[ -z "$base" ] || copy_programs "$base" "$work/base"
[ -z "$base" ] || base=$work/base
# No dot anywhere in a listed path: builds from before the directory test looked only at the last
# component (a DIRKA_BASE build) take "." in an ancestor's name as a file spec.
fixtures=${DIRKA_BENCH_FIXTURES:-$work/fixtures}
case $fixtures$mnt in *.*) echo "bench: no dot allowed in $fixtures or $mnt" >&2; exit 1 ;; esac
mkdir -p "$fixtures"
fixtures=$(cd "$fixtures" && pwd)
export TZ=UTC LC_ALL=C
# The cache of ancestor aliases is the run's own, not the user's: the warm-up round fills it.
export XDG_CACHE_HOME=$work/cache

# Made once, kept when DIRKA_BENCH_FIXTURES is set; a child directory is made inside it with it.
fixture() {  # $1 = name, $2 = entries, $3 = seed [, $4 = child's name, $5 = its entries, $6 = its seed]
  local dir=$fixtures/$1
  if [ ! -e "$fixtures/$1-done" ]; then
    rm -rf "$dir"
    "$build/bench/make_fixture" "$dir" "$2" "$3"
    [ $# -lt 6 ] || "$build/bench/make_fixture" "$dir/$4" "$5" "$6"
    touch "$fixtures/$1-done"
  fi
}
fixture empty 0 1
for n in "$TableLimit" "$slow_size" "$mid" $large; do fixture "n$n" "$n" 16; done
fixture "parent$parent_size" "$parent_size" 17 "Project Files 2024" "$TableLimit" 18
child="$fixtures/parent$parent_size/Project Files 2024"

# The processors this script may run on; the cases run on the first 7 of them or on the first.
cpus=()
IFS=, read -r -a ranges <<<"$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)"
for range in "${ranges[@]}"; do
  for ((c = ${range%-*}; c <= ${range#*-}; c++)); do cpus+=("$c"); done
done
one=${cpus[0]}
many_cpus=("${cpus[@]:0:7}")
many=$(IFS=,; echo "${many_cpus[*]}")
many_count=${#many_cpus[@]}

# Whether a build's dirka accepts --whole.
accepts_whole() { (cd "$fixtures/empty" && "$1/dirka" --whole . /1 "}$work/probe.txt" >/dev/null 2>&1); }
whole=""
accepts_whole "$build" && whole=1
base_whole=""
[ -z "$base" ] || [ -z "$whole" ] || ! accepts_whole "$base" || base_whole=1

# The reports of this build and of the base build must be the same bytes.
compare_reports() {  # $1 = directory, $2 = the programs, $3.. = options before the path
  local program dir=$1 programs=$2
  shift 2
  for program in $programs; do
    (cd "$dir" && "$build/$program" "$@" . /1 "}$work/new.txt" >/dev/null 2>&1 &&
      "$base/$program" "$@" . /1 "}$work/old.txt" >/dev/null 2>&1) ||
      { echo "bench: $program${*:+ $*} failed in $dir" >&2; exit 1; }
    cmp -s "$work/new.txt" "$work/old.txt" ||
      { echo "bench: $program${*:+ $*} report differs from the base build's in $dir" >&2; exit 1; }
  done
}
compared() {  # $1 = directory: both programs' reports, and the whole report where both builds have it
  [ -n "$base" ] || return 0
  compare_reports "$1" "dirka dirka-across"
  [ -z "$base_whole" ] || compare_reports "$1" dirka --whole
}

# The bytes `dirka --whole /1 }file` writes for a directory, which the whole floor writes too.
whole_bytes() {  # $1 = directory
  (cd "$1" && "$build/dirka" --whole . /1 "}$work/whole-size.txt" >/dev/null 2>&1) ||
    { echo "bench: dirka --whole failed in $1" >&2; exit 1; }
  stat -c %s "$work/whole-size.txt"
}

declare -A fig name
name[floor]='floor'
name[wfloor]='whole floor'
name[ls]='ls -l >file'
name[lsc]='LC_ALL=C ls -l >file'
name[lsu]="LC_ALL=$utf8_locale ls -l >file"
name[dirka]='dirka /1 }file'
name[dirka1]="dirka /1 }file on CPU $one"
name[across]='dirka-across /1 }file'
name[base]='dirka (base)'
name[whole]='dirka --whole /1 }file'
name[wbase]='dirka --whole (base)'

# The commands of the next case: add() gathers them, measure() times them and keeps the figures.
ids=()
argv=()
begin() { ids=() argv=(); }
add() {  # $1 = id (a key of name[]); the rest: pair_timer's options for it and the command
  ids+=("$1")
  shift
  argv+=(-- "$@")
}
# The usual commands of a case on processors $1: the floor, dirka, dirka-across and the base.
add_listers() {
  add floor "--cpus=$1" "$timed/bench/floor" . "$work/floor.txt"
  add dirka "--cpus=$1" "$timed/dirka" . /1 "}$work/report.txt"
  add across "--cpus=$1" "$timed/dirka-across" . /1 "}$work/report-across.txt"
  [ -z "$base" ] || add base "--cpus=$1" "$base/dirka" . /1 "}$work/report-base.txt"
}
add_ls() { add ls "--cpus=$1" "--stdout=$work/ls.txt" ls -l .; }

# Figures kept: fig[key id wall|cpu] = "median p25 p75" in microseconds, fig[key id peak] in KiB,
# fig[key id/ref wall|cpu] = "median p25 p75" of the ratios to command ref.
measure() {  # $1 = key, $2 = case label, $3 = directory, $4 = entries, $5 = rounds
  local key=$1 lines i=0 r at f
  fig[$key label]=$2
  fig[$key entries]=$4
  lines=$(cd "$3" && "$build/bench/pair_timer" "$5" "${argv[@]}")
  while read -r -a f; do
    local id=${ids[$i]}
    fig[$key $id wall]="${f[0]} ${f[1]} ${f[2]}"
    fig[$key $id cpu]="${f[3]} ${f[4]} ${f[5]}"
    fig[$key $id peak]=${f[6]}
    for ((r = 0; r < ${#ids[@]}; r++)); do
      at=$((7 + 6 * r))
      fig[$key $id/${ids[$r]} wall]="${f[at]} ${f[at + 1]} ${f[at + 2]}"
      fig[$key $id/${ids[$r]} cpu]="${f[at + 3]} ${f[at + 4]} ${f[at + 5]}"
    done
    i=$((i + 1))
  done <<<"$lines"
  rows "$key"
}
rounds_for() {  # $1 = entries
  local n=$rounds
  (($1 < 100000)) || n=$((n > 9 ? 9 : n))
  (($1 < 1000000)) || n=$((n > 5 ? 5 : n))
  echo "$n"
}

# "median (p25–p75)" of a figure, divided by $2, with $3 decimals.
spread() { awk -v s="$1" -v k="$2" -v d="$3" 'BEGIN { split(s, v, " "); f = "%." d "f";
  printf f " (" f "–" f ")", v[1] / k, v[2] / k, v[3] / k }'; }

heading() { printf '\n### %s\n\n' "$1"; }
# The head of a table of the cases that follow: the ratios are taken to the commands named here.
refs=()
table() {  # the ids of the yardsticks
  refs=("$@")
  local ref head="| case | command | wall ms | CPU ms |" rule="|:-----|:--------|--------:|-------:|"
  for ref in "${refs[@]}"; do
    head+=" wall vs ${name[$ref]} | CPU vs ${name[$ref]} |"
    rule+="------:|------:|"
  done
  printf '%s peak KiB | bytes per entry |\n%s------:|------:|\n' "$head" "$rule"
}
section() {  # $1 = title; the rest: the ids of the yardsticks
  heading "$1"
  table "${@:2}"
}
rows() {  # $1 = key of the case just measured
  local key=$1 id ref line entries=${fig[$1 entries]} per_entry
  for id in "${ids[@]}"; do
    line="| ${fig[$key label]} | \`${name[$id]}\` | $(spread "${fig[$key $id wall]}" 1000 2) |"
    line+=" $(spread "${fig[$key $id cpu]}" 1000 2) |"
    for ref in "${refs[@]}"; do
      if [ -n "${fig[$key $id/$ref wall]:-}" ]; then
        line+=" $(spread "${fig[$key $id/$ref wall]}" 1 3) | $(spread "${fig[$key $id/$ref cpu]}" 1 3) |"
      else
        line+=" - | - |"
      fi
    done
    per_entry=-
    ((entries == 0)) ||
      per_entry=$(awk -v k="${fig[$key $id peak]}" -v n="$entries" 'BEGIN { printf "%.0f", k * 1024 / n }')
    echo "$line ${fig[$key $id peak]} | $per_entry |"
  done
}

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
pinned=""
[ "$(nproc)" = "$(nproc --all)" ] || pinned=" (this run on $(nproc) of them)"
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -z "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] || commit+=" with changes"
echo "Machine: $(nproc --all) CPUs${pinned}, ${cpu_model:-unknown CPU}; $(uname -sr)"
echo "Build: $(basename "$build") (Release) of commit $commit"
echo "Up to 7 CPUs: $many ($many_count); one CPU: $one. TZ=UTC LC_ALL=C unless a command names a locale."
[ -z "$base" ] || echo "Base build: $DIRKA_BASE"
[ -z "$quick" ] || echo "Quick run (DIRKA_BENCH_QUICK): tiny fixtures, $rounds rounds; not the goals' cases."

section "Small directories, on up to $many_count CPUs" floor ls ${base:+base}
for n in 0 "$TableLimit"; do
  dir=$fixtures/n$n label=$n
  ((n > 0)) || dir=$fixtures/empty label=empty
  compared "$dir"
  begin
  add_listers "$many"
  add_ls "$many"
  measure "small$n" "$label" "$dir" "$n" "$rounds"
done

section "$mid entries: dirka on up to $many_count CPUs and on one" floor dirka1 ${base:+base}
compared "$fixtures/n$mid"
begin
add_listers "$many"
add dirka1 "--cpus=$one" "$timed/dirka" . /1 "}$work/report-one.txt"
add_ls "$many"
measure mid "$mid" "$fixtures/n$mid" "$mid" "$rounds"

section "Large directories on up to $many_count CPUs" floor ${base:+base}
for n in $large; do
  compared "$fixtures/n$n"
  begin
  add_listers "$many"
  measure "large$n" "$n" "$fixtures/n$n" "$n" "$(rounds_for "$n")"
done
section "Large directories on one CPU ($one)" floor ${base:+base}
for n in $large; do
  begin
  add_listers "$one"
  measure "one$n" "$n" "$fixtures/n$n" "$n" "$(rounds_for "$n")"
done

section "$TableLimit entries in a directory whose parent holds $parent_size, on one CPU ($one)" floor ls ${base:+base}
compared "$child"
begin
add_listers "$one"
add_ls "$one"
measure parent "$TableLimit in $parent_size" "$child" "$TableLimit" "$rounds"

# The bytes a listing sends to an 80 x 25 terminal against its plain text come from
# bench/screen_bytes.sh, which arrives with the terminal renderer's work: until this tree has it, the
# row is not measured.
heading "Bytes per 80 x 25 page against its plain text"
screen_worst=""
if [ ! -f bench/screen_bytes.sh ]; then
  screen_skip="not measured: this tree has no bench/screen_bytes.sh"
  echo "$screen_skip"
elif screen_table=$(bash bench/screen_bytes.sh "$build") &&
  screen_worst=$(bash bench/screen_bytes.sh "$build" worst); then
  echo "$screen_table"
else
  screen_worst=""
  screen_skip="not measured: bench/screen_bytes.sh failed"
  echo "$screen_skip"
fi

slow_rounds=$((rounds > 7 ? 7 : rounds))
heading "$slow_size entries on a file system that waits 1 ms in every metadata call (FUSE)"
if [ -z "$slow_skip" ]; then
  mkdir "$mnt"
  "$build/bench/slow_fs" "$fixtures/n$slow_size" "$mnt" 2>"$work/slow_fs.log" ||
    slow_skip="the mount failed: $(head -n 1 "$work/slow_fs.log")"
fi
if [ -z "$slow_skip" ]; then
  table ls ${base:+base}
  compared "$mnt"
  begin
  add_ls "$many"
  add dirka "--cpus=$many" "$timed/dirka" . /1 "}$work/report.txt"
  [ -z "$base" ] || add base "--cpus=$many" "$base/dirka" . /1 "}$work/report-base.txt"
  measure slow "$slow_size on FUSE" "$mnt" "$slow_size" "$slow_rounds"
  fusermount3 -u "$mnt"
else
  slow_skip="not measured: $slow_skip"
  echo "$slow_skip"
fi

heading "The whole directory (--whole), on up to $many_count CPUs"
if [ -n "$whole" ]; then
  declare -A bytes
  for n in "$mid" $large; do bytes[$n]=$(whole_bytes "$fixtures/n$n"); done
  table wfloor lsc ${base_whole:+wbase}
  for n in "$mid" $large; do
    begin
    add wfloor "--cpus=$many" "$timed/bench/whole_floor" . "$work/floor.txt" "${bytes[$n]}"
    add lsc "--cpus=$many" "--stdout=$work/ls.txt" ls -l .
    add lsu "--cpus=$many" "--stdout=$work/ls.txt" env "LC_ALL=$utf8_locale" ls -l .
    add whole "--cpus=$many" "$timed/dirka" --whole . /1 "}$work/report.txt"
    [ -z "$base_whole" ] || add wbase "--cpus=$many" "$base/dirka" --whole . /1 "}$work/report-base.txt"
    measure "whole$n" "$n" "$fixtures/n$n" "$n" "$(rounds_for "$n")"
  done
  section "On one CPU ($one)" wfloor ${base_whole:+wbase}
  for n in "$mid" $large; do
    begin
    add wfloor "--cpus=$one" "$timed/bench/whole_floor" . "$work/floor.txt" "${bytes[$n]}"
    add whole "--cpus=$one" "$timed/dirka" --whole . /1 "}$work/report.txt"
    [ -z "$base_whole" ] || add wbase "--cpus=$one" "$base/dirka" --whole . /1 "}$work/report-base.txt"
    measure "wone$n" "$n" "$fixtures/n$n" "$n" "$(rounds_for "$n")"
  done
else
  echo "not measured: no --whole"
fi

# The goals: a ratio is met when its median is within the limit; "no worse than the base" is met
# unless the base was faster in three rounds of four (the ratio's lower quartile above 1).
verdict() {  # $1 = figure ("median p25 p75" or one number), $2 = limit, $3 = "lower" to judge p25
  local -a v
  read -r -a v <<<"$1"
  local value=${v[0]}
  [ "${3:-}" != lower ] || value=${v[1]}
  awk -v a="$value" -v b="$2" 'BEGIN { print (a <= b ? "met" : "missed") }'
}
goal() {  # $1 = text, $2 = figure key or "=value", $3 = limit, $4 = why it is missing, $5 = rule
  local figure
  if [[ $2 = =* ]]; then figure=${2#=}; elif [ -n "$2" ]; then figure=${fig[$2]:-}; else figure=""; fi
  if [ -z "$figure" ]; then
    echo "| $1 | - | $3 | ${4:-not measured} |"
  elif [[ $figure = *" "* ]]; then
    echo "| $1 | $(spread "$figure" 1 3) | $3 | $(verdict "$figure" "$3" "${5:-}") |"
  else
    echo "| $1 | $figure | $3 | $(verdict "$figure" "$3") |"
  fi
}
peak_ratio() {  # $1 = key, $2 = id, $3 = reference id
  [ -n "${fig[$1 $2 peak]:-}" ] || return 0
  awk -v a="${fig[$1 $2 peak]}" -v b="${fig[$1 $3 peak]}" 'BEGIN { printf "%.3f", a / b }'
}
no_whole="not measured: no --whole"
heading Goals
[ -z "$quick" ] || { echo "(A quick run: the fixtures are not the goals' cases.)"; echo; }
echo "| goal | figure | limit | |"
echo "|:-----|-------:|------:|:--|"
goal "$mid entries: CPU time on up to $many_count CPUs vs on one" "mid dirka/dirka1 cpu" 1.1
for n in $large; do
  goal "$n entries on up to $many_count CPUs: wall vs floor" "large$n dirka/floor wall" 1.0
  goal "$n entries on up to $many_count CPUs: CPU time vs the floor's" "large$n dirka/floor cpu" 1.6
done
for n in $large; do goal "$n entries on one CPU: wall vs floor" "one$n dirka/floor wall" 1.4; done
goal "$TableLimit entries in a parent of $parent_size, one CPU: wall vs floor" "parent dirka/floor wall" 3
goal "bytes per 80 x 25 page vs its plain text (the worst listing)" "=$screen_worst" 1.3 "${screen_skip:-}"
goal "$slow_size entries on the slow file system: wall vs \`ls -l\`" "slow dirka/ls wall" 0.2 "$slow_skip"
if [ -n "$base" ]; then
  goal "empty directory: no worse than the base (wall, lower quartile)" "small0 dirka/base wall" 1.0 "" lower
  goal "$TableLimit entries: no worse than the base (wall, lower quartile)" "small$TableLimit dirka/base wall" 1.0 \
    "" lower
fi
for n in $large; do
  goal "\`--whole\`, $n entries: wall vs \`LC_ALL=C ls -l\`" "whole$n whole/lsc wall" 0.5 "$no_whole"
  goal "\`--whole\`, $n entries: CPU time vs \`LC_ALL=C ls -l\`" "whole$n whole/lsc cpu" 0.8 "$no_whole"
  goal "\`--whole\`, $n entries, one CPU: wall vs the whole floor" "wone$n whole/wfloor wall" 1.5 "$no_whole"
done
biggest=${large##* }
goal "\`--whole\`, $biggest entries: peak memory vs \`LC_ALL=C ls -l\`" "=$(peak_ratio "whole$biggest" whole lsc)" 0.4 \
  "$no_whole"
# The script stops before this table when a report differs.
if [ -n "$base" ]; then
  echo "| without \`--whole\`: report bytes identical to the base build's, every fixture | identical | - | met |"
else
  goal "without \`--whole\`: report bytes identical to the base build's, every fixture" "" - \
    "not measured: no DIRKA_BASE"
fi
if [ -n "$base" ]; then
  echo
  echo "Reports byte-identical to the base build's on every fixture$([ -z "$base_whole" ] || echo ", with and without --whole")."
fi
