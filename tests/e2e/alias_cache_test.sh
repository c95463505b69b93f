#!/usr/bin/env bash
# The cache of ancestor aliases: a directory listed inside a parent of thousands of names shows the
# same header with the cache as without it, before and after the parent changes and with a damaged
# cache file; the cache is private to the user, kept once the parent is a second old, not written
# again when it answered, and root makes none in another user's home. Exits 77 (skipped) where the
# temporary directory's file system is one the cache does not trust.
set -u
export TZ=UTC LC_ALL=C
unset NO_COLOR XDG_CACHE_HOME
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkcacheXXXXXX")
work=$(cd "$work" && pwd)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

case $(stat -f -c %T "$work") in
  ext2/ext3 | xfs | btrfs | tmpfs) ;;
  *) echo "skipped: the cache is not used on $(stat -f -c %T "$work")"; exit 77 ;;
esac

parent="$work/drive/Big Parent"
child="$parent/Project Files 2024"
mkdir -p "$child" "$work/home"
touch "$child/inside.txt"
(cd "$parent" && seq -f 'Entry %04g of the many in this directory' 1 4000 | xargs touch) ||
  { echo "FAIL: cannot fill the parent"; exit 1; }
size=$(stat -c %s "$parent")
[ "$size" -ge 32768 ] || { echo "skipped: a parent of 4,000 names takes only $size bytes here"; exit 77; }
export DIRKA_DRIVES="D=$work/drive"
cache=$work/cache/dirka

# header PROGRAM [CACHE-HOME]: puts the report's first line for the child in $got, with the cache in
# CACHE-HOME (none without it); HOME is a directory of the test's own.
header() {
  local program=$1 home=${2:-/dev/null/no-cache}
  rm -f "$work/rep"
  (cd "$child" && HOME=$work/home XDG_CACHE_HOME=$home timeout 20 "$program" /1 "}$work/rep" \
    </dev/null >/dev/null 2>"$work/err")
  local code=$?
  [ "$code" -eq 0 ] && [ ! -s "$work/err" ] ||
    fail "$(basename "$program") with the cache in $home exits $code: $(cat "$work/err")"
  got=$(head -n 1 "$work/rep" | tr -d '\r')
}

# Waits until the parent's last change is more than a second old.
age_parent() {
  while [ "$(date +%s)" -le "$(($(stat -c %Z "$parent") + 1))" ]; do sleep 0.2; done
}

# Every program's header, with the cache and without it, is $1.
same_headers() {
  local program
  for program in "$DIRKA" "$DIRKA_ACROSS"; do
    header "$program" "$work/cache"
    [ "$got" = "$1" ] || fail "$2: $(basename "$program") with the cache shows '$got', not '$1'"
    header "$program"
    [ "$got" = "$1" ] || fail "$2: $(basename "$program") without the cache shows '$got', not '$1'"
  done
}

age_parent
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~1\*.*' "the first runs"
[ -f "$cache/aliases" ] || fail "no cache file was made"
[ "$(stat -c %a "$cache")" = 700 ] || fail "the cache directory has mode $(stat -c %a "$cache")"
[ "$(stat -c %a "$cache/aliases")" = 600 ] || fail "the cache file has mode $(stat -c %a "$cache/aliases")"
before=$(stat -c '%i %y' "$cache/aliases")
header "$DIRKA" "$work/cache"
[ "$(stat -c '%i %y' "$cache/aliases")" = "$before" ] || fail "a run the cache answered wrote it again"

# A byte-smaller name of the same basis takes the child's tail.
touch "$parent/Project Files 2023"
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~2\*.*' "a name added"
age_parent
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~2\*.*' "a name added, a second later"
rm "$parent/Project Files 2023"
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~1\*.*' "the name removed"

printf 'not a cache at all\n' >"$cache/aliases"
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~1\*.*' "a damaged cache"
printf 'DKALIAS1' >"$cache/aliases"
same_headers ' Directory of  D:\BIGPAR~1\PROJEC~1\*.*' "a cache cut short"

# Root with another user's HOME (sudo -E) makes no cache there.
if [ "$(id -u)" -eq 0 ]; then
  other=$work/other
  mkdir "$other"
  chown nobody "$other"
  (cd "$child" && HOME=$other timeout 20 "$DIRKA" /1 "}$work/rep" </dev/null >/dev/null 2>&1) ||
    fail "root with another user's home fails"
  [ -z "$(ls -A "$other")" ] || fail "root made $(ls -A "$other") in another user's home"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "alias cache: all passed"
