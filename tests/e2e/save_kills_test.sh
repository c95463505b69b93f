#!/usr/bin/env bash
# Saves of the setup menu killed with SIGKILL at random moments: the program file stays whole, at
# most one stale copy is ever beside it, and the next save that completes leaves none.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
kills=${SAVE_KILLS:-40}

work=$(mktemp -d "${TMPDIR:-/tmp}/dkkillXXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The names beside the program, other than the program itself.
others() { (cd "$1" && ls -A | grep -vx dirka | tr '\n' ' '); }

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  label=$(basename "$program")
  dir=$work/$label
  mkdir "$dir"
  cp "$program" "$dir/dirka"
  most=0
  for i in $(seq "$kills"); do
    # Enter to every question (no input), then the save; killed somewhere between start and end.
    (cd "$dir" && exec ./dirka /K </dev/null >/dev/null 2>&1) &
    pid=$!
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    count=$(cd "$dir" && ls -A | grep -cvx dirka)
    [ "$count" -gt "$most" ] && most=$count
    [ "$count" -le 1 ] || {
      fail "$label: $count stray files after kill $i: $(others "$dir")"
      break
    }
  done
  echo "$label: at most $most stray file(s) during $kills killed saves"
  (cd "$dir" && ./dirka "}$work/$label.rep" </dev/null >/dev/null 2>&1) || fail "$label: the program no longer runs after the kills"
  grep -q "Directory of" "$work/$label.rep" || fail "$label: the program lists nothing after the kills"

  # A copy that an earlier save left is removed by the next save that completes.
  head -c 1000 "$dir/dirka" >"$dir/.dirka.dirka-new"
  touch -d '2001-01-01' "$dir/.dirka.dirka-new"
  out=$(cd "$dir" && printf '\n' | ./dirka /K 2>&1)
  code=$?
  [ "$code" -eq 0 ] || fail "$label: the save after the kills exited $code: $(tail -3 <<<"$out")"
  [ -z "$(others "$dir")" ] || fail "$label: files beside the program after a completed save: $(others "$dir")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "killed save checks passed"
