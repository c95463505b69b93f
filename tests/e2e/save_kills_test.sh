#!/usr/bin/env bash
# Saves of the setup menu killed with SIGKILL at random moments, into the program file and into the
# user's settings file: the file stays whole, at most one stale copy is ever beside it, and the
# next save that completes leaves none.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
kills=${SAVE_KILLS:-40}
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkkillXXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The names in directory $1 other than $2.
# Runs the command "$@" from directory $dir $kills times, each killed somewhere between start and
# end, and checks that directory $watched never holds more than one name besides $kept.
kill_saves() {
  local label=$1 most=0 count i pid
  shift
  for i in $(seq "$kills"); do
    (cd "$dir" && exec "$@" <<<"" >/dev/null 2>&1) &
    pid=$!
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    count=$(cd "$watched" && ls -A | grep -cvx "$kept")
    [ "$count" -gt "$most" ] && most=$count
    [ "$count" -le 1 ] || {
      fail "$label: $count stray files after kill $i: $(others "$watched" "$kept")"
      break
    }
  done
  echo "$label: at most $most stray file(s) during $kills killed saves"
}

# A copy that an earlier save left is removed by the next save that completes, run as "$@".
check_stale_copy_removed() {
  local label=$1 out code
  shift
  head -c 1000 "$watched/$kept" >"$watched/.$kept.dirka-new"
  touch -d '2001-01-01' "$watched/.$kept.dirka-new"
  out=$(cd "$dir" && printf '\n' | "$@" 2>&1)
  code=$?
  [ "$code" -eq 0 ] || fail "$label: the save after the kills exited $code: $(tail -3 <<<"$out")"
  [ -z "$(others "$watched" "$kept")" ] || fail "$label: files beside $kept after a completed save: $(others "$watched" "$kept")"
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  label=$(basename "$program")
  dir=$work/$label
  watched=$dir
  kept=dirka
  mkdir "$dir"
  cp "$program" "$dir/dirka"
  # Enter to every question (one line feed, then the end of the input), then the save.
  kill_saves "$label" ./dirka /K
  (cd "$dir" && ./dirka "}$work/$label.rep" </dev/null >/dev/null 2>&1) || fail "$label: the program no longer runs after the kills"
  grep -q "Directory of" "$work/$label.rep" || fail "$label: the program lists nothing after the kills"
  check_stale_copy_removed "$label" ./dirka /K
done

# A program this user may not write saves into the user's settings file, killed the same way.
dir=$work/installed
watched=$work/home/.config/dirka
kept=dirka.conf
mkdir "$dir" "$work/home"
cp "$DIRKA" "$dir/dirka"
chmod 555 "$dir/dirka"
save=(env -u XDG_CONFIG_HOME "HOME=$work/home" ./dirka /K "}NUL")
(cd "$dir" && "${save[@]}" <<<"" >/dev/null 2>&1) || fail "settings file: the first save failed"
[ -f "$watched/$kept" ] || fail "settings file: the first save made no $watched/$kept"
kill_saves "settings file" "${save[@]}"
grep -q '^sortKey = ' "$watched/$kept" || fail "settings file: not whole after the kills: $(head -c 200 "$watched/$kept")"
check_stale_copy_removed "settings file" "${save[@]}"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "killed save checks passed"
