#!/usr/bin/env bash
# Files written the way their owners expect. A report file is written in place at the end of a
# complete run, as ">" writes it: it keeps its inode, other names, access control lists and
# attributes, a bind mount over it works, and a failed or killed run leaves it byte-identical (and
# removes a file the run made). Root never writes through another user's link where the kernel's
# protected-links rule would refuse it. Names of the process's descriptors mean the descriptor. A
# settings file keeps the user's lines and its identity, and a file the program does not take for
# a settings file, or may not write, is not replaced.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkfiXXXXXX")
work=$(cd "$work" && pwd)
chmod 755 "$work"
cleanup() {
  [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null
  chattr -i "$work/out/immutable.txt" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

tree=$work/tree
out=$work/out
mkdir "$tree" "$out"
make_three_files "$tree"

# run ARGS...: the program in the tree with no input; exit code in $code, stderr in $work/err.
run() {
  (cd "$tree" && timeout 20 "$@" </dev/null >"$work/screen" 2>"$work/err")
  code=$?
}

# Another user for the cases that need one: nobody, when this is root and setpriv can switch.
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
other_user=0
[ "$(id -u)" -eq 0 ] && as_nobody true 2>/dev/null && other_user=1
# The command prefix of the cases that must not run as root.
user=()
[ "$other_user" = 1 ] && user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

inode() { stat -c %i "$1"; }
is_report() { grep -q "Directory of" "$1" 2>/dev/null; }

# term_while_open FILE ARGS...: runs ARGS in the tree with keys from a FIFO that never ends (the
# setup menu waits for them after the report is opened), ends it with SIGTERM once it holds FILE
# open; the exit status in $status.
term_while_open() {
  local file=$1 pid i
  shift
  rm -f "$work/keys"
  mkfifo "$work/keys"
  sleep 60 >"$work/keys" &
  holder=$!
  (cd "$tree" && exec "$@" <"$work/keys" >/dev/null 2>&1) &
  pid=$!
  for i in $(seq 200); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "-> $file" && break
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
}

# --- a killed run leaves an old report as it was and removes one it made --------------------
echo keep >"$out/old.txt"
term_while_open "$out/old.txt" "$DIRKA" /K "}$out/old.txt"
[ "$status" -eq 143 ] || fail "SIGTERM with an old report: status $status"
[ "$(cat "$out/old.txt")" = keep ] || fail "SIGTERM changed the old report: $(head -c 60 "$out/old.txt" | od -c | head -2)"
term_while_open "$out/new.txt" "$DIRKA" /K "}$out/new.txt"
[ "$status" -eq 143 ] || fail "SIGTERM with a new report: status $status"
[ ! -e "$out/new.txt" ] || fail "SIGTERM left the report file it made"
# An error report removes the file the run made, too.
run "$DIRKA" missing/ "}$out/new.txt"
[ "$code" -eq 2 ] && [ ! -e "$out/new.txt" ] || fail "an error report left new.txt (exit $code)"
# So does a write that fails at the end (past the file size limit), with its reason.
# (Standard error goes through a pipe, which the limit does not cover.)
(cd "$tree" && ulimit -f 0 && exec "$DIRKA" /1 "}$out/new.txt" </dev/null 2>&1 >/dev/null) | cat >"$work/err"
code=${PIPESTATUS[0]}
[ "$code" -eq 2 ] && [ ! -e "$out/new.txt" ] || fail "a failed write left new.txt (exit $code)"
grep -q "cannot write the report to $out/new.txt: File too large" "$work/err" || fail "failed write: $(cat "$work/err")"
# On a terminal the terminal's own restore runs after the removal.
if script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  rm -f "$work/keys" "$work/pid"
  mkfifo "$work/keys"
  sleep 60 >"$work/keys" &
  holder=$!
  (cd "$tree" && exec script -qec "echo \$\$ >'$work/pid'; exec '$DIRKA' /K '}$out/tty.txt'" /dev/null \
    <"$work/keys" >"$work/tty" 2>&1) &
  pid=$!
  for i in $(seq 200); do [ -e "$out/tty.txt" ] && break; sleep 0.05; done
  kill -TERM "$(cat "$work/pid")"
  wait "$pid"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
  [ ! -e "$out/tty.txt" ] || fail "SIGTERM on a terminal left the report file it made"
else
  echo "note: terminal case skipped, script cannot open a pseudo-terminal here"
fi

# --- a complete report keeps the file: inode, second names, ACLs, attributes -----------------
echo old >"$out/kept.txt"
echo old >"$out/linked.txt"
ln "$out/linked.txt" "$out/twin.txt"
before=$(inode "$out/kept.txt")
acl=0
if setfacl -m u:65534:r "$out/kept.txt" 2>/dev/null && setfattr -n user.origin -v mine "$out/kept.txt" 2>/dev/null; then
  acl=1
  acl_before=$(getfacl -cp "$out/kept.txt")
else
  echo "note: ACL and attribute checks skipped (no setfacl/setfattr or no support here)"
fi
run "$DIRKA" /1 "}$out/kept.txt"
[ "$code" -eq 0 ] || fail "complete report exited $code: $(cat "$work/err")"
is_report "$out/kept.txt" || fail "kept.txt holds no report"
[ "$(inode "$out/kept.txt")" = "$before" ] || fail "the report file got a new inode"
if [ "$acl" = 1 ]; then
  [ "$(getfacl -cp "$out/kept.txt")" = "$acl_before" ] || fail "the ACL changed: $(getfacl -cp "$out/kept.txt")"
  [ "$(getfattr --only-values -n user.origin "$out/kept.txt" 2>/dev/null)" = mine ] || fail "the attribute was lost"
fi
run "$DIRKA" /1 "}$out/linked.txt"
is_report "$out/twin.txt" || fail "the second name does not see the report"
[ "$(others "$out" 'kept\.txt|linked\.txt|twin\.txt|old\.txt')" = "" ] || fail "files beside the report: $(others "$out" 'kept\.txt|linked\.txt|twin\.txt|old\.txt')"

# --- a bind-mounted target is written as ">" writes it ---------------------------------------
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  echo old >"$out/mounted.txt"
  echo source >"$out/source.txt"
  unshare -m bash -c 'mount --bind "$1" "$2" || exit 99; cd "$3" && "$4" /1 "}$2" </dev/null >/dev/null 2>"$5"' \
    bind "$out/source.txt" "$out/mounted.txt" "$tree" "$DIRKA" "$work/err"
  code=$?
  if [ "$code" -eq 99 ]; then
    echo "note: bind mount case skipped, cannot mount here"
  else
    [ "$code" -eq 0 ] || fail "a bind-mounted target exited $code: $(cat "$work/err")"
    is_report "$out/source.txt" || fail "the report did not reach the file mounted over the target"
  fi
else
  echo "note: bind mount case skipped, needs root and a private mount namespace"
fi

# --- a target that cannot be opened is the one named ------------------------------------------
run "$DIRKA" "}."
[ "$code" -eq 2 ] || fail "}. exited $code"
grep -qx ' Undefined error - \.' "$work/screen" || fail "}. error report: $(grep -i error "$work/screen")"
grep -qx 'dirka: \.: permission denied' "$work/err" || fail "}. error line: $(cat "$work/err")"
echo keep >"$out/immutable.txt"
if chattr +i "$out/immutable.txt" 2>/dev/null; then
  run "$DIRKA" "}$out/immutable.txt"
  [ "$code" -eq 2 ] || fail "an immutable target exited $code"
  grep -qx "dirka: $out/immutable.txt: permission denied" "$work/err" || fail "immutable target: $(cat "$work/err")"
  [ "$(cat "$out/immutable.txt")" = keep ] || fail "the immutable file changed"
  chattr -i "$out/immutable.txt"
else
  echo "note: immutable case skipped, chattr +i is not possible here"
fi

# --- descriptor names are written as the descriptor --------------------------------------------
for name in /dev/stdout /proc/self/fd/1 /dev/fd/1; do
  { echo start; (cd "$tree" && "$DIRKA" "}$name" </dev/null); echo end; } >"$work/log" 2>"$work/err"
  [ "$(head -1 "$work/log")" = start ] && [ "$(tail -1 "$work/log")" = end ] || fail "}$name lost the lines around it: $(od -c "$work/log" | head -3)"
  is_report "$work/log" || fail "}$name: no report: $(cat "$work/err")"
done
(cd "$tree" && "$DIRKA" '}/dev/stderr' </dev/null >"$work/screen" 2>"$work/log")
is_report "$work/log" || fail "}/dev/stderr: no report on standard error"
# Standard output a file that is no longer there: nothing is made in its name.
(
  exec 3>"$work/gone.txt"
  rm "$work/gone.txt"
  cd "$tree" && "$DIRKA" '}/proc/self/fd/3' </dev/null >/dev/null 2>"$work/err"
)
[ -z "$(others "$work" 'tree|out|err|log|screen|keys|pid|tty')" ] || fail "a deleted standard output left $(others "$work" 'tree|out|err|log|screen|keys|pid|tty')"

# --- root and another user's links ------------------------------------------------------------
if [ "$other_user" = 1 ]; then
  shared=$work/shared
  mkdir -m 1777 "$shared"
  echo precious >"$work/victim"
  chmod 600 "$work/victim"
  as_nobody ln -s "$work/victim" "$shared/report.txt"
  as_nobody ln -s "$work/made-by-root" "$shared/dangling.txt"
  for name in report.txt dangling.txt; do
    run "$DIRKA" "}$shared/$name"
    [ "$code" -eq 2 ] || fail "root through nobody's link $name: exit $code"
    grep -qx "dirka: $shared/$name: permission denied" "$work/err" || fail "link $name: $(cat "$work/err")"
  done
  [ "$(cat "$work/victim")" = precious ] || fail "root wrote through nobody's link"
  [ ! -e "$work/made-by-root" ] || fail "root made a file where nobody's dangling link points"

  # The same for the settings file, under a configuration home of nobody's (sudo -E).
  mkdir "$work/bin" "$work/theirs"
  cp "$DIRKA" "$work/bin/dirka"
  chmod 555 "$work/bin/dirka"
  chown 65534:65534 "$work/theirs"
  as_nobody mkdir "$work/theirs/dirka"
  as_nobody ln -s "$work/victim" "$work/theirs/dirka/dirka.conf"
  outcome=$(cd "$tree" && printf '\n' | XDG_CONFIG_HOME=$work/theirs "$work/bin/dirka" /X "}NUL" 2>"$work/err")
  code=$?
  [ "$code" -eq 1 ] || fail "root's save through nobody's link exited $code"
  grep -qx 'Error writing to Executable File!' <<<"$outcome" || fail "root's save through nobody's link showed no error"
  [ "$(cat "$work/victim")" = precious ] || fail "root saved settings through nobody's link"
  as_nobody rm "$work/theirs/dirka/dirka.conf"
  as_nobody ln -s "$work/root-settings" "$work/theirs/dirka/dirka.conf"
  (cd "$tree" && printf '\n' | XDG_CONFIG_HOME=$work/theirs "$work/bin/dirka" /X "}NUL" >/dev/null 2>&1)
  [ ! -e "$work/root-settings" ] || fail "root made a settings file where nobody's link points"
else
  echo "note: other-user cases skipped, they need root and setpriv"
fi

# --- a report in a directory this user may not write ------------------------------------------
if [ "$other_user" = 1 ] || [ "$(id -u)" -ne 0 ]; then
  ro=$work/ro
  mkdir "$ro"
  echo keep >"$ro/old.txt"
  [ "$other_user" = 1 ] && chown -R 65534:65534 "$ro"
  chmod 555 "$ro"
  run "${user[@]}" "$DIRKA" missing/ "}$ro/old.txt"
  [ "$(cat "$ro/old.txt")" = keep ] || fail "read-only directory: an error report emptied the report"
  term_while_open "$ro/old.txt" "${user[@]}" "$DIRKA" /K "}$ro/old.txt"
  [ "$(cat "$ro/old.txt")" = keep ] || fail "read-only directory: SIGTERM emptied the report"
  run "${user[@]}" "$DIRKA" /1 "}$ro/old.txt"
  [ "$code" -eq 0 ] || fail "read-only directory: a complete report exited $code: $(cat "$work/err")"
  is_report "$ro/old.txt" || fail "read-only directory: no report"
  [ "$(ls -A "$ro")" = old.txt ] || fail "read-only directory: files beside the report: $(ls -A "$ro")"
else
  echo "note: read-only directory cases skipped, root may write any directory"
fi

# --- settings files -----------------------------------------------------------------------------
# A program this user may not rewrite saves into the user's file; "\n2" sorts by size.
mkdir -p "$work/installed"
cp "$DIRKA" "$work/installed/dirka"
chmod 555 "$work/installed/dirka"
cfg=$work/cfg
mkdir -p "$cfg/dirka"
conf=$cfg/dirka/dirka.conf
[ "$other_user" = 1 ] && chown -R 65534:65534 "$cfg"
chmod 755 "$cfg" "$cfg/dirka"
# save KEYS: the setup menu of the installed program as the user; its screen in $work/screen.
save() {
  (cd "$tree" && printf "$1" | "${user[@]}" env XDG_CONFIG_HOME="$cfg" "$work/installed/dirka" /K "}NUL" >"$work/screen" 2>"$work/err")
  code=$?
}
put_conf() {
  rm -f "$conf" "$cfg/twin.conf"
  printf "$1" >"$conf"
  [ "$other_user" = 1 ] && chown 65534:65534 "$conf"
}

put_conf '# my settings\n\nsortKey = 3   # by date\ncolour = red\n'
save '\n2'
[ "$code" -eq 0 ] || fail "settings save exited $code: $(cat "$work/err")"
[ "$(head -4 "$conf")" = "$(printf '# my settings\n\nsortKey = 2   # by date\ncolour = red')" ] || fail "the save changed the user's lines: $(head -4 "$conf")"
grep -qxE 'displayFormat = [0-9] +# .*' "$conf" || fail "the save appended no missing field"

put_conf 'sortKey = 3\n'
ln "$conf" "$cfg/twin.conf"
before=$(inode "$conf")
save '\n2'
[ "$code" -eq 0 ] && [ "$(inode "$conf")" = "$before" ] || fail "a hard-linked settings file was split (exit $code)"
grep -qx 'sortKey = 2' "$cfg/twin.conf" || fail "the second name of the settings file missed the save"

if [ "$acl" = 1 ]; then
  put_conf 'sortKey = 3\n'
  setfacl -m u:0:rw "$conf"
  acl_before=$(getfacl -cp "$conf")
  save '\n2'
  [ "$code" -eq 0 ] || fail "a save into a file with an ACL exited $code"
  [ "$(getfacl -cp "$conf")" = "$acl_before" ] || fail "the settings file's ACL changed: $(getfacl -cp "$conf")"
fi

# Not a settings file, or not for this user to write: refused, as ">" would refuse it.
refused() {
  save '\n2'
  [ "$code" -eq 1 ] || fail "$1: the save exited $code"
  grep -qx 'Error writing to Executable File!' "$work/screen" || fail "$1: no error line"
  cmp -s "$conf" "$work/conf.before" || fail "$1: the file was replaced"
  [ "$(ls -A "$cfg/dirka")" = dirka.conf ] || fail "$1: files beside it: $(ls -A "$cfg/dirka")"
}
put_conf 'sortKey = 3\n\177ELF\002\001'
cp "$conf" "$work/conf.before"
refused "a binary file"
put_conf "$(printf '# %070000d' 0)"
cp "$conf" "$work/conf.before"
refused "a file over 64 KiB"
if [ "$other_user" = 1 ] || [ "$(id -u)" -ne 0 ]; then
  put_conf 'sortKey = 3\n'
  cp "$conf" "$work/conf.before"
  chmod 444 "$conf"
  refused "a read-only settings file"
  chmod 000 "$conf"
  refused "an unreadable settings file"
  [ "$(stat -c %a "$conf")" = 0 ] || fail "the unreadable file's mode became $(stat -c %a "$conf")"
  chmod 600 "$conf"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "file identity checks passed"
