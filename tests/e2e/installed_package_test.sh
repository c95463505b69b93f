#!/usr/bin/env bash
# The Debian package installed into a root of its own, where /usr/bin/dirka belongs to the
# package: an ordinary user's setup menu saves into that user's ~/.config/dirka/dirka.conf, the
# next listing follows it, and neither that user nor root changes a file the package owns.
# Needs root (dpkg --root, chroot); where such a root cannot be made the test is skipped.
set -u
export LC_ALL=C
skip() {
  echo "SKIP: $*: the installed-package test cannot run here"
  exit 77
}

build=$(cd "$(dirname "${DIRKA:?DIRKA must name the built dirka}")" && pwd)
source=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
source "$(dirname "$0")/support.sh"
[ "$(id -u)" = 0 ] || skip "not root"
for tool in cmake cpack dpkg dpkg-deb chroot ldd; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
id nobody >/dev/null 2>&1 || skip "there is no user nobody"
[ -r /proc/1/root ] && [ "$(stat -c %d:%i /)" != "$(stat -c %d:%i /proc/1/root/. 2>/dev/null)" ] &&
  echo "note: running inside a chroot"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkpkgXXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A Release build kept in the test build tree (shared with the package test), so that later runs
# only rebuild changes.
release=${DIRKA_PACKAGE_BUILD_DIR:-$build/package-release}
if ! deb=$(build_release_deb "$source" "$release" "$work/deb" "$work/build.log"); then
  cat "$work/build.log"
  echo "FAIL: the Release build or its package failed"
  exit 1
fi
[ -f "$deb" ] || { echo "FAIL: cpack made no dirka_*.deb"; exit 1; }

# The root: an empty dpkg database, the package, and the C library the programs link.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/proc" "$root/data" "$root/out" \
  "$root/home/nobody" "$root/root"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || skip "dpkg --root failed: $(tail -3 "$work/dpkg.log")"
[ "$(dpkg --root="$root" -S /usr/bin/dirka 2>/dev/null)" = "dirka: /usr/bin/dirka" ] ||
  fail "/usr/bin/dirka does not belong to the package"
for lib in $(ldd "$root/usr/bin/dirka" | grep -oE '/[^ ]+'); do cp -L --parents "$lib" "$root/"; done
chroot "$root" /usr/bin/dirka /? >/dev/null 2>&1
[ $? = 1 ] || skip "the program does not run in the root (chroot not allowed?)"

make_three_files "$root/data"
chown nobody "$root/home/nobody"
# Numeric, so that chroot need not look the names up on either side of the root change.
as_nobody=--userspec=$(id -u nobody):$(id -g nobody)
chmod 700 "$root/root"
chmod 1777 "$root/out"

# The program finds its own path in /proc; a private mount namespace lends it the host's.
chroot=$(command -v chroot)
with_proc=("$(command -v unshare)" --mount --fork -- /bin/bash -c \
  "mount --bind /proc \"\$0/proc\" && exec $chroot \"\$@\"" "$root")
# --version, whose output tells it from a failure of unshare itself (exit 1, as the help screen).
# Inside a chroot no private mount namespace can be made, and without /proc the program cannot
# know its own path, which is what the test is about: it is skipped there.
if [ "$("${with_proc[@]}" "$root" /usr/bin/dirka --version 2>/dev/null)" != "dirka $(
  chroot "$root" /usr/bin/dirka --version 2>/dev/null | cut -d' ' -f2)" ]; then
  skip "/proc cannot be mounted in the package's root (already inside a chroot?)"
fi
# in_root HOME CHROOT-OPTIONS... -- ARGS...: runs /usr/bin/dirka in the root with a clean environment.
in_root() {
  local home=$1
  shift
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  env -i HOME="$home" TZ=UTC LC_ALL=C PATH=/usr/bin:/bin "${with_proc[@]}" "${options[@]}" "$root" /usr/bin/dirka "$@"
}
cp -p "$root/usr/bin/dirka" "$work/dirka.installed"

# An ordinary user: one entry per line, by size, descending.
in_root /home/nobody "$as_nobody" -- C:/data '}/out/before.txt' </dev/null >/dev/null 2>&1
[ "$(order "$root/out/before.txt")" = "GAMMA BETA ALPHA" ] || fail "fresh listing order: $(order "$root/out/before.txt")"
printf '12n' | in_root /home/nobody "$as_nobody" -- /K C:/data '}/out/menu-list.txt' >"$work/menu.txt" 2>"$work/err"
rc=$?
[ $rc = 0 ] || fail "dirka /K as nobody exited $rc: $(cat "$work/err")"
grep -qx 'Saved in ~/.config/dirka/dirka.conf' "$work/menu.txt" || fail "the menu did not say where it saved"
conf=$root/home/nobody/.config/dirka/dirka.conf
[ "$(stat -c %U "$conf" 2>/dev/null)" = nobody ] || fail "nobody's settings file was not made"
in_root /home/nobody "$as_nobody" -- C:/data '}/out/after.txt' </dev/null >/dev/null 2>"$work/err"
[ "$(order "$root/out/after.txt")" = "BETA ALPHA GAMMA" ] || fail "the next listing is in order $(order "$root/out/after.txt")"
[ -s "$work/err" ] && fail "the next listing warned: $(cat "$work/err")"

# Root too gets a file of its own: the package's file is never rewritten.
printf '\n3' | in_root /root -- /K C:/data '}/out/menu-list.txt' >/dev/null 2>"$work/err"
rc=$?
[ $rc = 0 ] || fail "dirka /K as root exited $rc: $(cat "$work/err")"
grep -qx 'sortKey = 3 .*' "$root/root/.config/dirka/dirka.conf" 2>/dev/null || fail "root's settings file was not made"

cmp -s "$root/usr/bin/dirka" "$work/dirka.installed" || fail "/usr/bin/dirka was changed"
verify=$(dpkg --root="$root" --verify dirka 2>&1)
[ -z "$verify" ] || fail "dpkg --verify: $verify"
[ -z "$(others "$root/usr/bin" 'dirka(-across)?')" ] || fail "stray files in /usr/bin: $(others "$root/usr/bin" 'dirka(-across)?')"

if [ $failures != 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed package: ordinary users and root save into their own settings files"
