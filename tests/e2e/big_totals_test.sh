#!/usr/bin/env bash
# Byte totals past 64 bits: sparse files of 2^62 and 2^63 - 1 bytes on tmpfs (any user can make
# them) are summed and shown exactly, with the efficiency line, on the report and on the screen.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkbigXXXXXX")
trap 'rm -rf "$work"; [ -n "${shm:-}" ] && rm -rf "$shm"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# list.sh DIR PROGRAM OUT: the report of DIR in OUT.rep, the screen in OUT.scr, standard error and
# the exit codes in OUT.err.
cat >"$work/list.sh" <<'LIST'
dir=$1 program=$2 out=$3
cd "$dir" || exit 1
"$program" /1 "}$out.rep" </dev/null >/dev/null 2>"$out.err"
echo "code=$?" >>"$out.err"
"$program" /1 </dev/null >"$out.scr" 2>>"$out.err"
echo "code=$?" >>"$out.err"
LIST

# make_files DIR SIZE...: sparse files a, b, c... of these sizes; fails when the file system refuses.
cat >"$work/make.sh" <<'MAKE'
dir=$1
shift
name=a
for size in "$@"; do
  truncate -s "$size" "$dir/$name" 2>/dev/null || exit 1
  name=$(echo "$name" | tr a-y b-z)
done
MAKE

# A private tmpfs in a mount namespace, else a directory in /dev/shm.
where=
if unshare -rm true 2>/dev/null && unshare -rm sh -c 'mount -t tmpfs t "$1"' x "$work" 2>/dev/null; then
  where=namespace
elif [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && shm=$(mktemp -d /dev/shm/dkbigXXXXXX 2>/dev/null); then
  where=shm
fi
if [ -z "$where" ]; then
  echo "note: big totals skipped: no tmpfs can be used here"
  exit 0
fi

# check LABEL "SIZES" USED ALLOCATED: the report's byte lines and the screen's total.
check() {
  local label=$1 sizes=$2 used=$3 allocated=$4 program name
  for program in "$DIRKA" "$DIRKA_ACROSS"; do
    name=$(basename "$program")-$label
    if [ "$where" = namespace ]; then
      unshare -rm bash -c 'mount -t tmpfs t "$1" && bash "$2" "$1" $3 && bash "$4" "$1" "$5" "$6"' x \
        "$work/mnt" "$work/make.sh" "$sizes" "$work/list.sh" "$program" "$work/$name" 2>/dev/null
    else
      rm -rf "${shm:?}"/*
      bash "$work/make.sh" "$shm" $sizes && bash "$work/list.sh" "$shm" "$program" "$work/$name"
    fi
    if [ ! -e "$work/$name.err" ]; then
      echo "note: big totals skipped: tmpfs refused sparse files of $sizes bytes"
      return
    fi
    grep -q 'runtime error\|Sanitizer' "$work/$name.err" && fail "$name: $(head -3 "$work/$name.err")"
    [ "$(grep -c '^code=0$' "$work/$name.err")" -eq 2 ] || fail "$name: exit codes $(grep code= "$work/$name.err" | tr '\n' ' ')"
    tr -d '\r' <"$work/$name.rep" >"$work/$name.txt"
    local count
    count=$(wc -w <<<"$sizes")
    grep -qxF " Bytes used in     $count    Files $used" "$work/$name.txt" || fail "$name: used line: $(grep 'Bytes used' "$work/$name.txt")"
    grep -qxF " Bytes allocated in  Clusters $allocated" "$work/$name.txt" || fail "$name: allocated line: $(grep 'allocated' "$work/$name.txt")"
    grep -qxF " Efficiency of Storage is                100%" "$work/$name.txt" || fail "$name: no efficiency line"
    grep -qF "Total $allocated" "$work/$name.scr" || fail "$name: screen total: $(grep Total "$work/$name.scr")"
    grep -q -- " -[0-9]" "$work/$name.txt" "$work/$name.scr" && fail "$name: a negative figure"
  done
}

two62=4611686018427387904
max=9223372036854775807
mkdir -p "$work/mnt"
check two "$two62 $two62" 9,223,372,036,854,775,808 9,223,372,036,854,775,808
check three "$two62 $two62 $max" 18,446,744,073,709,551,615 18,446,744,073,709,551,616

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "big total checks passed ($where)"
