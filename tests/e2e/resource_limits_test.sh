#!/usr/bin/env bash
# Runs under limits on open descriptors (prlimit --nofile) and on address space (ulimit -v), on
# plain programs built here. Whatever the limit, a run either lists the whole directory as it does
# without one, or ends with exit code 2 and says why on standard error: too many open files, or
# one line "dirka: out of memory" (no abort, no core, the terminal restored, a report file left as
# it was). The threaded read of a large directory gives way to one thread when memory runs short.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${TESTS_DIR:?TESTS_DIR must name the tests directory}"

for tool in prlimit taskset seq xargs; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# Eight characters: its own alias, whatever other runs leave beside it in the same directory.
work=$(mktemp -d "${TMPDIR:-/tmp}/dklmXXXX")
work=$(cd "$work" && pwd)
socket="dirka-limits-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
source "$TESTS_DIR/e2e/support.sh"
build_plain_programs "$(cd "$TESTS_DIR/.." && pwd)" "$work/build" "$work/cmake.log" dirka ||
  { echo "FAIL: the plain build did not succeed"; exit 1; }
dirka=$work/build/dirka

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

affinity=$(taskset -pc $$ | sed 's/.*: *//')
first_cpu=${affinity%%[-,]*}

# same_listing A B: the listings in files A and B are the same, but for the disk's used and free
# bytes, which other programs change.
same_listing() {
  local figures='s/[0-9,]+( +)(Used|Free)/N\1\2/'
  cmp -s <(sed -E "$figures" "$1") <(sed -E "$figures" "$2")
}

# names DIR COUNT LENGTH: COUNT empty files in DIR with names of about LENGTH bytes.
names() {
  mkdir "$1"
  local padding
  padding=$(printf "%$3s" '' | tr ' ' 'x')
  seq -f "entry %06g $padding.txt" 0 $(($2 - 1)) | (cd "$1" && xargs -d '\n' touch)
}

# --- Descriptors ---------------------------------------------------------------------------------
# 3,000 names of 60 bytes: large enough to be read in stretches. Listed from the directory itself,
# by its path from the root, and into a report file; each kind has its listing without a limit.
names "$work/wide" 3000 40
# listing KIND PREFIX...: lists $work/wide as KIND says, the listing into $work/KIND.txt.
listing() {
  local kind=$1
  shift
  case $kind in
    here) (cd "$work/wide" && "$@" "$dirka" /1 </dev/null >"$work/$kind.txt" 2>"$work/err") ;;
    path) (cd / && "$@" "$dirka" "$work/wide" /1 </dev/null >"$work/$kind.txt" 2>"$work/err") ;;
    report) (cd "$work/wide" && "$@" "$dirka" /1 "}$work/$kind.txt" </dev/null >/dev/null 2>"$work/err") ;;
  esac
  code=$?
}
errors=0
for kind in here path report; do
  listing "$kind"
  [ "$code" -eq 0 ] || fail "$kind without a limit: exit $code: $(cat "$work/err")"
  mv "$work/$kind.txt" "$work/$kind.whole"
  for limit in $(seq 4 12); do
    rm -f "$work/$kind.txt"
    listing "$kind" prlimit --nofile="$limit"
    label="$kind, at most $limit descriptors"
    if [ "$code" -eq 0 ]; then
      same_listing "$work/$kind.txt" "$work/$kind.whole" || fail "$label: exit 0 with another listing"
    elif [ "$code" -eq 2 ]; then
      errors=$((errors + 1))
      grep -q '^dirka: .*too many open files$' "$work/err" || fail "$label: exit 2 without saying why: $(cat "$work/err")"
    elif ! grep -q 'error while loading shared libraries' "$work/err"; then
      fail "$label: exit $code: $(cat "$work/err")"
    fi
  done
done
[ "$errors" -gt 0 ] || fail "no descriptor limit made a run fail: the limits did not bite"

# --- Memory --------------------------------------------------------------------------------------
# 200,000 names of 200 bytes: a directory of about 60 MiB that the threads read in stretches.
# glibc gives each thread an arena of 64 MiB of address space and each thread stack the size of
# the stack limit; one arena and stacks of 2 MiB keep the address space a run takes close to the
# memory it uses, so that a limit means the same on any machine.
names "$work/tall" 200000 180
export GLIBC_TUNABLES=glibc.malloc.arena_max=1
runs=0
# limited MIB PREFIX...: lists $work/tall into the report $work/tall.rep with at most MIB MiB of
# address space; checks that the run listed all or ran out of memory as it should. Sets $code.
limited() {
  local mib=$1
  shift
  runs=$((runs + 1))
  rm -f "$work/tall.rep" "$work/tall"/core*
  (
    cd "$work/tall" || exit 1
    ulimit -c unlimited 2>/dev/null
    ulimit -s 2048 && ulimit -v $((mib * 1024)) && exec "$@" "$dirka" /1 "}$work/tall.rep" </dev/null >/dev/null 2>"$work/err"
  )
  code=$?
  local label="$* with $mib MiB"
  if [ "$code" -eq 0 ]; then
    same_listing "$work/tall.rep" "$work/tall.whole" || fail "$label: exit 0 with another report"
  else
    [ "$code" -eq 2 ] || fail "$label: exit $code: $(head -3 "$work/err")"
    [ "$(cat "$work/err")" = "dirka: out of memory" ] || fail "$label: standard error says: $(head -3 "$work/err")"
    [ ! -e "$work/tall.rep" ] || fail "$label: a failed run left a report"
  fi
  ls "$work/tall"/core* >/dev/null 2>&1 && fail "$label: a core file was left"
}
(cd "$work/tall" && "$dirka" /1 "}$work/tall.whole" </dev/null >/dev/null 2>/dev/null) ||
  fail "the large directory cannot be listed without a limit"

# The least memory (to 4 MiB) with which the run of PREFIX... lists the directory, into $least.
least_memory() {
  local low=16 high=1024
  limited "$high" "$@"
  [ "$code" -eq 0 ] || { fail "$* cannot list the directory with $high MiB"; least=$high; return; }
  while [ $((high - low)) -gt 4 ]; do
    local middle=$(((low + high) / 2))
    limited "$middle" "$@"
    if [ "$code" -eq 0 ]; then high=$middle; else low=$middle; fi
  done
  least=$high
}
one_processor=(taskset -c "$first_cpu")
least_memory "${one_processor[@]}"
single=$least
# The threads' stacks take a few MiB more; reading in stretches without giving way to one
# thread would take some 60 MiB more.
if [ "$(nproc)" -ge 2 ]; then
  limited $((single + 32)) env
  [ "$code" -eq 0 ] || fail "the threads do not give way to one: one thread lists with $single MiB"
fi
limited $((single / 2)) env
[ "$code" -eq 2 ] || fail "the run does not run out of memory with $((single / 2)) MiB"

# A report file that was there before a run that ran out of memory keeps what it held.
echo "the old report" >"$work/old.rep"
(cd "$work/tall" && ulimit -v $((single * 512)) && "$dirka" /1 "}$work/old.rep" </dev/null >/dev/null 2>&1)
[ "$(cat "$work/old.rep")" = "the old report" ] || fail "a run out of memory changed the old report"

# On a terminal: the line comes after the terminal's modes are restored.
if command -v tmux >/dev/null; then
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work/tall' && ulimit -v $((single * 512)) && TERM=xterm-256color '$dirka' /1; echo DIRKA-EXIT=\$?; stty -a; sleep 60"
  for _ in $(seq 1 100); do
    tmux -L "$socket" capture-pane -p -S - | grep -q '^speed' && break
    sleep 0.1
  done
  pane=$(tmux -L "$socket" capture-pane -p -S -)
  grep -q '^dirka: out of memory$' <<<"$pane" || fail "on a terminal: no line about memory: $pane"
  grep -q 'DIRKA-EXIT=2' <<<"$pane" || fail "on a terminal: not exit code 2: $pane"
  grep -qE '(^|[ ])icanon' <<<"$pane" || fail "on a terminal: line editing not restored: $pane"
  grep -qE '(^|[ ])echo([ ]|$)' <<<"$pane" || fail "on a terminal: echo not restored: $pane"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s) in $runs runs under a memory limit"
  exit 1
fi
echo "resource limits: all passed (one thread lists with $single MiB; $runs runs under a memory limit)"
