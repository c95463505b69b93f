#!/usr/bin/env bash
# A directory large enough to be read and converted on several threads lists exactly as it does on
# one processor: the same entries, aliases and order in the report, the same note on stderr.
set -u
set -f
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

if ! command -v taskset >/dev/null || [ "$(nproc)" -lt 2 ]; then
  echo "skipped: needs taskset and two processors"
  exit 77
fi
affinity=$(taskset -pc $$ | sed 's/.*: *//')
first_cpu=${affinity%%[-,]*}

work=$(mktemp -d "${TMPDIR:-/tmp}/dklargeXXXXXX")
work=$(cd "$work" && pwd)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/big" "$work/out/reports"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# 40,000 entries (some 2.3 MiB of records: four threads' worth): long names that share a few
# bases (so their aliases are numbered), some 8.3 names and some directories.
(
  cd "$work/big" || exit 1
  for ((i = 0; i < 40000; i++)); do
    case $((i % 50)) in
      0) mkdir "Project folder $i" ;;
      1) : >"F$i.TXT" ;;
      *) : >"Quarterly report $((i % 7)) copy $i.txt" ;;
    esac
  done
) || { echo "FAIL: cannot build the directory"; exit 1; }

# run NAME PROGRAM ARGS...: lists $work/big into $work/NAME.rep, stderr into $work/NAME.err. The
# report is made in a directory of its own: one made beside big would change the date of big's ".."
# between the two runs.
run() {
  local name=$1
  shift
  (cd "$work/big" && timeout 60 "$@" "}$work/out/reports/$name.rep" </dev/null >/dev/null 2>"$work/$name.err")
  code=$?
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  base=$(basename "$program")
  for pattern in "" "*QU*"; do
    label="$base ${pattern:-(no pattern)}"
    run threads "$program" $pattern /1
    [ "$code" -eq 0 ] || fail "$label exits $code: $(cat "$work/threads.err")"
    run single taskset -c "$first_cpu" "$program" $pattern /1
    [ "$code" -eq 0 ] || fail "$label on one processor exits $code: $(cat "$work/single.err")"
    cmp -s "$work/out/reports/threads.rep" "$work/out/reports/single.rep" ||
      fail "$label: the report differs from the one made on one processor"
    cmp -s "$work/threads.err" "$work/single.err" ||
      fail "$label: stderr differs from the one on one processor"
    grep -q "more matching entries were not listed" "$work/threads.err" ||
      fail "$label: no note of the entries left out of the table"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "large directory: all passed"
