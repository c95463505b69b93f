#!/usr/bin/env bash
# The per-user settings file: an installed-like program saves into it and the next run uses it, a
# writable program still rewrites itself, the file overrides the executable, bad files are told
# on standard error and change nothing, --settings shows where each value came from, and saves
# are atomic, written through links and never half done.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
source "$(dirname "$0")/support.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkusXXXXXX")
chmod 755 "$work"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

fixture=$work/fixture
mkdir "$fixture"
make_three_files "$fixture"
cd "$fixture" || exit 1

export HOME=$work/home
mkdir -m 700 "$HOME"
unset XDG_CONFIG_HOME

# The order in which the report of the last run lists the three files.
# A program as a package installs it: a file this user may not write.
installed=$work/installed
mkdir "$installed"
cp "$DIRKA" "$installed/dirka"
cp "$DIRKA_ACROSS" "$installed/dirka-across"
chmod 555 "$installed/dirka" "$installed/dirka-across"
cp -p "$installed/dirka" "$work/dirka.orig"

# --- an installed program saves into ~/.config/dirka/dirka.conf ------------------------------
conf=$HOME/.config/dirka/dirka.conf
"$installed/dirka" "}$work/fresh.txt" </dev/null >/dev/null 2>"$work/err"
[ "$(order "$work/fresh.txt")" = "GAMMA BETA ALPHA" ] || fail "fresh order is $(order "$work/fresh.txt")"
# One entry per line, by size, descending.
printf '12n' | "$installed/dirka" /K "}NUL" >"$work/screen.txt" 2>"$work/err"
rc=$?
[ $rc = 0 ] || fail "installed /K exited $rc: $(cat "$work/err")"
grep -qx 'Saved in ~/.config/dirka/dirka.conf' "$work/screen.txt" || fail "no 'Saved in' line on the menu's screen"
[ -f "$conf" ] || fail "no $conf after the setup menu"
[ "$(stat -c %a "$HOME/.config")" = 700 ] || fail "~/.config made with mode $(stat -c %a "$HOME/.config")"
[ "$(stat -c %a "$HOME/.config/dirka")" = 700 ] || fail "~/.config/dirka made with mode $(stat -c %a "$HOME/.config/dirka")"
head -1 "$conf" | grep -q '^# Settings of dirka,' || fail "first line of the file: $(head -1 "$conf")"
grep -qx 'sortKey = 2 .*' "$conf" || fail "the file has no sortKey = 2"
grep -qx 'forwardOrder = no .*' "$conf" || fail "the file has no forwardOrder = no"
cmp -s "$installed/dirka" "$work/dirka.orig" || fail "the installed program was changed"
[ -z "$(others "$installed" 'dirka(-across)?')" ] || fail "stray files beside the program: $(others "$installed" 'dirka(-across)?')"
[ -z "$(others "$HOME/.config/dirka" 'dirka\.conf')" ] || fail "stray files: $(others "$HOME/.config/dirka" 'dirka\.conf')"
"$installed/dirka" "}$work/after.txt" </dev/null >/dev/null 2>"$work/err"
[ "$(order "$work/after.txt")" = "BETA ALPHA GAMMA" ] || fail "the next run lists $(order "$work/after.txt")"
[ -s "$work/err" ] && fail "the saved file gave warnings: $(cat "$work/err")"
# The other program keeps its own settings.
"$DIRKA_ACROSS" "}$work/across.txt" </dev/null >/dev/null
[ "$(order "$work/across.txt")" = "GAMMA BETA ALPHA" ] || fail "dirka-across took dirka's file"

# --- XDG_CONFIG_HOME is honoured when absolute, ignored when relative -------------------------
printf '\n' | XDG_CONFIG_HOME=$work/xdg "$installed/dirka-across" /X "}NUL" >"$work/screen.txt"
[ -f "$work/xdg/dirka/dirka-across.conf" ] || fail "XDG_CONFIG_HOME not used"
grep -qx "Saved in $work/xdg/dirka/dirka-across.conf" "$work/screen.txt" || fail "no 'Saved in' for XDG_CONFIG_HOME"
printf '\n' | XDG_CONFIG_HOME=relative/xdg "$installed/dirka-across" /X "}NUL" >/dev/null
[ -e "$fixture/relative" ] && fail "a relative XDG_CONFIG_HOME was used"
[ -f "$HOME/.config/dirka/dirka-across.conf" ] || fail "a relative XDG_CONFIG_HOME did not fall back to ~/.config"
rm -f "$HOME/.config/dirka/dirka-across.conf"

# --- a writable program rewrites itself and creates no file -----------------------------------
own=$work/own
mkdir "$own"
cp "$DIRKA" "$own/dirka"
export XDG_CONFIG_HOME=$work/own-config
printf '12n' | "$own/dirka" /K "}NUL" >"$work/screen.txt"
[ -e "$XDG_CONFIG_HOME" ] && fail "a writable program made $(find "$XDG_CONFIG_HOME")"
cmp -s "$own/dirka" "$DIRKA" && fail "a writable program did not rewrite itself"
grep -q 'Saved in' "$work/screen.txt" && fail "a rewrite of the executable said 'Saved in'"
"$own/dirka" "}$work/own.txt" </dev/null >/dev/null
[ "$(order "$work/own.txt")" = "BETA ALPHA GAMMA" ] || fail "the rewritten program lists $(order "$work/own.txt")"

# --- a user file is read over the rewritten executable and then saved into --------------------
mkdir -p "$XDG_CONFIG_HOME/dirka"
printf 'sortKey = 1\n' >"$XDG_CONFIG_HOME/dirka/dirka.conf"
"$own/dirka" "}$work/own.txt" </dev/null >/dev/null
# Name order from the file, descending and one per line from the executable.
[ "$(order "$work/own.txt")" = "GAMMA BETA ALPHA" ] || fail "the file over the executable lists $(order "$work/own.txt")"
cp -p "$own/dirka" "$work/own.saved"
printf '\n3' | "$own/dirka" /K "}NUL" >"$work/screen.txt"
cmp -s "$own/dirka" "$work/own.saved" || fail "a run with a user file rewrote the executable"
grep -qxE 'sortKey = 3( .*)?' "$XDG_CONFIG_HOME/dirka/dirka.conf" || fail "the user file was not saved into"
grep -qx 'Saved in .*/own-config/dirka/dirka.conf' "$work/screen.txt" || fail "no 'Saved in' for the user file"
unset XDG_CONFIG_HOME

# --- --settings --------------------------------------------------------------------------------
out=$("$installed/dirka" --settings </dev/null 2>"$work/err")
rc=$?
[ $rc = 0 ] || fail "--settings exited $rc"
grep -qx 'sortKey = 2 *# from the file' <<<"$out" || fail "--settings: $(grep sortKey <<<"$out")"
grep -qx '# file: ~/.config/dirka/dirka.conf' <<<"$out" || fail "--settings names no file"
grep -qx "# executable: $installed/dirka" <<<"$out" || fail "--settings names no executable"
# The block's 19 fields and wholeDirectory, which only the file holds.
[ "$(grep -c ' # from the ' <<<"$out")" = 20 ] || fail "--settings shows $(grep -c ' # from the ' <<<"$out") fields"
printf 'sortKey = 6\n' >"$conf"
out=$("$installed/dirka" --settings </dev/null)
grep -qx 'sortKey = 6 *# from the file' <<<"$out" || fail "--settings with one line: $(grep sortKey <<<"$out")"
grep -qx 'displayFormat = 4 *# from the executable' <<<"$out" || fail "--settings: $(grep displayFormat <<<"$out")"
# Its output is a settings file that gives the same settings.
grep -v '^$' <<<"$out" >"$work/copy.conf"
cp "$work/copy.conf" "$conf"
[ "$("$installed/dirka" --settings </dev/null 2>&1 | sed 's/# from the .*//')" = "$(sed 's/# from the .*//' <<<"$out")" ] ||
  fail "the --settings output does not read back as the same settings"
rm -f "$conf"
out=$("$installed/dirka" --settings </dev/null)
grep -qx '# file: ~/.config/dirka/dirka.conf (none)' <<<"$out" || fail "--settings without a file: $(grep '# file' <<<"$out")"
[ "$(grep -c '# from the executable' <<<"$out")" = 19 ] || fail "--settings without a file names other origins"

# --- malformed files: one line on standard error, and the executable's values ------------------
"$installed/dirka" "}$work/baseline.txt" </dev/null >/dev/null 2>&1
# name|file contents (printf format)|expected line on standard error
cases=(
  'unknown name|# mine\ncolour = 3\n|:2: unknown setting "colour"; line ignored'
  'out of range|wasteThreshold = 100\n|:1: wasteThreshold must be from 0 to 99, not 100; line ignored'
  'sort key out of range|# mine\nsortKey = 8\n|:2: sortKey must be from 0 to 7, not 8; line ignored'
  'not a number|displayFormat = one\n|:1: displayFormat must be a number from 1 to 6, not "one"; line ignored'
  'not yes or no|forwardOrder = maybe\n|:1: forwardOrder must be yes or no, not "maybe"; line ignored'
  'no equals sign|\n\nsortKey 2\n|:3: no "=" in "sortKey 2"; line ignored'
  'binary bytes|sortKey = 2\n\177ELF\002\001\001\000\000|:2: binary data (byte 0x7f), not a settings file; ignored'
)
check_malformed() {
  local label=$1 expected=$2 out=$work/malformed.txt
  timeout 20 "$installed/dirka" "}$out" </dev/null >/dev/null 2>"$work/err"
  local rc=$?
  [ $rc = 0 ] || fail "$label: exited $rc"
  [ "$(cat "$work/err")" = "dirka: $conf$expected" ] || fail "$label: stderr is '$(head -c 300 "$work/err")'"
  cmp -s "$out" "$work/baseline.txt" || fail "$label: the listing is not the executable's"
}
for c in "${cases[@]}"; do
  IFS='|' read -r label text expected <<<"$c"
  # shellcheck disable=SC2059
  printf "$text" >"$conf"
  check_malformed "$label" "$expected"
done
# A 10 MB file, then a directory in the file's place.
head -c 10000000 /dev/zero | tr '\0' '#' >"$conf"
check_malformed "10 MB file" ": larger than 65536 bytes, not a settings file; ignored"
rm -f "$conf"
mkdir "$conf"
check_malformed "directory in place" ": is a directory; the program's own settings are used"
# The menus cannot save over it: the error, exit 1, and the directory left alone.
out=$(printf '\n' | "$installed/dirka" /X 2>/dev/null)
rc=$?
[ $rc = 1 ] || fail "saving over a directory exited $rc"
grep -qx 'Error writing to Executable File!' <<<"$out" || fail "saving over a directory showed no error"
[ -d "$conf" ] || fail "the directory in the file's place was changed"
rmdir "$conf"
# A FIFO in its place must not hang the start of every run.
mkfifo "$conf"
check_malformed "FIFO in place" ": is not a regular file; the program's own settings are used"
rm -f "$conf"

# --- a failed save leaves the previous file as it was -----------------------------------------
# Under the limit of one KiB, but not once the missing fields are added.
{
  printf 'sortKey = 3\n'
  printf '# %0900d\n' 0
} >"$conf"
cp -p "$conf" "$work/conf.saved"
out=$(trap '' XFSZ; ulimit -f 1; printf '12n' | exec "$installed/dirka" /K 2>/dev/null)
rc=$?
[ $rc = 1 ] || fail "a failed save (file size limit) exited $rc"
grep -qx 'Error writing to Executable File!' <<<"$out" || fail "no error line for a failed save"
cmp -s "$conf" "$work/conf.saved" || fail "a failed save changed the file"
[ -z "$(others "$HOME/.config/dirka" 'dirka\.conf')" ] || fail "a failed save left $(others "$HOME/.config/dirka" 'dirka\.conf')"
# The file size signal is ignored while the file is written, so the save fails rather than the run.
out=$(ulimit -f 0; printf '12n' | exec "$installed/dirka" /K 2>/dev/null)
rc=$?
[ $rc = 1 ] || fail "a save past ulimit -f 0 exited $rc"
grep -qx 'Error writing to Executable File!' <<<"$out" || fail "no error line for a save past ulimit -f 0"
cmp -s "$conf" "$work/conf.saved" || fail "a save past ulimit -f 0 changed the file"
[ -z "$(others "$HOME/.config/dirka" 'dirka\.conf')" ] || fail "a save past ulimit -f 0 left $(others "$HOME/.config/dirka" 'dirka\.conf')"
# A copy that a killed save left is removed by the next save.
printf 'sortK' >"$HOME/.config/dirka/.dirka.conf.dirka-new"
touch -d '2001-01-01' "$HOME/.config/dirka/.dirka.conf.dirka-new"
printf '12n' | "$installed/dirka" /K "}NUL" >/dev/null 2>"$work/err" || fail "the save after a killed one failed: $(cat "$work/err")"
grep -qxE 'sortKey = 2( .*)?' "$conf" || fail "the save after a killed one did not save"
[ -z "$(others "$HOME/.config/dirka" 'dirka\.conf')" ] || fail "a save kept a killed save's copy: $(others "$HOME/.config/dirka" 'dirka\.conf')"
out=$(printf '\n' | XDG_CONFIG_HOME=$installed/dirka "$installed/dirka" /X 2>/dev/null)
rc=$?
[ $rc = 1 ] || fail "a config directory that cannot be made exited $rc"
grep -qx 'Error writing to Executable File!' <<<"$out" || fail "no error line when the directory cannot be made"

# --- a symbolic link is written through to its target -----------------------------------------
mkdir -p "$work/dotfiles"
printf 'sortKey = 3\n' >"$work/dotfiles/dirka.conf"
rm -f "$conf"
ln -s ../../../dotfiles/dirka.conf "$conf"
printf '\n1' | "$installed/dirka" /K "}NUL" >/dev/null
[ -L "$conf" ] || fail "the link was replaced by a file"
grep -qxE 'sortKey = 1( .*)?' "$work/dotfiles/dirka.conf" || fail "the link's target was not saved into"

# --- concurrent saves leave one complete file ---------------------------------------------------
rm -f "$conf"
for round in 1 2 3; do
  pids=()
  for key in 1 2 3 6 7; do
    printf "\n$key" | "$installed/dirka" /K "}NUL" >/dev/null 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fail "round $round: a concurrent save failed"; done
  out=$("$installed/dirka" --settings </dev/null 2>"$work/err")
  [ -s "$work/err" ] && fail "round $round: the file after concurrent saves is bad: $(cat "$work/err")"
  [ "$(grep -c '# from the file' <<<"$out")" = 19 ] || fail "round $round: the file lacks fields"
  grep -qxE 'sortKey = [12367] .*' <<<"$out" || fail "round $round: $(grep sortKey <<<"$out")"
  [ -z "$(others "$HOME/.config/dirka" 'dirka\.conf')" ] || fail "round $round: left $(others "$HOME/.config/dirka" 'dirka\.conf')"
  rm -f "$conf"
done

# --- a program owned by someone else, run by an ordinary user ---------------------------------
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  other=$work/other
  mkdir -p "$other/bin" "$other/home"
  cp "$DIRKA" "$other/bin/dirka"
  chmod 755 "$other" "$other/bin" "$other/bin/dirka"
  chown nobody "$other/home"
  chmod 755 "$work" "$fixture"
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # A root whose own directories nobody may not search (a chroot made in a private directory)
  # cannot run the program as nobody at all; that is said, not counted as a pass.
  if ! probe=$(HOME=$other/home "${as_nobody[@]}" "$other/bin/dirka" --version 2>&1); then
    echo "SKIP: the case of a program owned by root, run by nobody: nobody cannot run it here: $probe"
  else
    printf '12n' | HOME=$other/home "${as_nobody[@]}" \
      "$other/bin/dirka" /K "}NUL" >"$work/screen.txt" 2>"$work/err"
    rc=$?
    [ $rc = 0 ] || fail "a program owned by root, run by nobody, exited $rc: $(cat "$work/err")"
    cmp -s "$other/bin/dirka" "$DIRKA" || fail "nobody rewrote a program owned by root"
    [ "$(stat -c %U "$other/home/.config/dirka/dirka.conf" 2>/dev/null)" = nobody ] || fail "nobody's file was not made"
  fi
else
  echo "note: not root: the case of a program owned by another user is covered by the read-only copy"
fi

if [ $failures != 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "user settings: all checks passed"
