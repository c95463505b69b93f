#!/usr/bin/env bash
# `cmake --install` puts both programs, the manual pages and the shell completions under a prefix,
# and, where CPack and dpkg-deb are present, the Debian package holds the same files with the pages
# compressed.
set -euo pipefail

build=$(cd "$(dirname "${DIRKA:?DIRKA must name the built dirka}")" && pwd)
root=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C MANWIDTH=80

# The version on the page is the project's.
page=${DIRKA_MAN_PAGE:?DIRKA_MAN_PAGE must name the configured manual page}
project_version=$(sed -n 's/^project(dirka VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
page_version=$(sed -n 's/^\.TH DIRKA 1 [0-9-]* "dirka \([0-9.]*\)".*/\1/p' "$page")
if [ -z "$project_version" ] || [ "$project_version" != "$page_version" ]; then
  fail "the page says version '$page_version', the project '$project_version'"
fi

# --- cmake --install into a temporary prefix ---------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }

for program in dirka dirka-across; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed as an executable"
done
cmp -s "$prefix/bin/dirka" "$DIRKA" || fail "bin/dirka differs from the built $DIRKA"
cmp -s "$prefix/bin/dirka-across" "${DIRKA_ACROSS:-$build/dirka-across}" ||
  fail "bin/dirka-across differs from the built program"

man1=$prefix/share/man/man1
if [ ! -f "$man1/dirka.1" ] || [ -L "$man1/dirka.1" ]; then fail "share/man/man1/dirka.1 is not a file"; fi
cmp -s "$man1/dirka.1" "$page" || fail "the installed dirka.1 differs from the configured $page"
if [ -L "$man1/dirka-across.1" ]; then
  [ "$(readlink "$man1/dirka-across.1")" = dirka.1 ] || fail "dirka-across.1 links to $(readlink "$man1/dirka-across.1")"
elif [ -f "$man1/dirka-across.1" ]; then
  grep -qx '\.so man1/dirka\.1' "$man1/dirka-across.1" || fail "dirka-across.1 is not a .so page for dirka.1"
else
  fail "share/man/man1/dirka-across.1 is not installed"
fi
[ -f "$prefix/share/doc/dirka/copyright" ] || fail "share/doc/dirka/copyright is not installed"
cmp -s "$prefix/share/bash-completion/completions/dirka" "$root/completions/dirka.bash" ||
  fail "share/bash-completion/completions/dirka is not completions/dirka.bash"
[ "$(readlink "$prefix/share/bash-completion/completions/dirka-across")" = dirka ] ||
  fail "share/bash-completion/completions/dirka-across is not a link to dirka"
cmp -s "$prefix/share/zsh/site-functions/_dirka" "$root/completions/_dirka" ||
  fail "share/zsh/site-functions/_dirka is not completions/_dirka"
# A prefix ending in /usr is the system's own: there zsh reads vendor-completions.
cmake --install "$build" --prefix "$work/system/usr" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install --prefix .../usr failed"; exit 1; }
[ -f "$work/system/usr/share/zsh/vendor-completions/_dirka" ] ||
  fail "under a /usr prefix _dirka is not in share/zsh/vendor-completions"

# man finds both names under the prefix.
for name in dirka dirka-across; do
  shown=$(MANPATH=$prefix/share/man man "$name" 2>&1 | col -b) || fail "man $name failed: $shown"
  grep -qE 'dirka, +dirka-across' <<<"$shown" || fail "man $name does not show the dirka page"
done

# --- the Debian package --------------------------------------------------------------------------
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "cpack or dpkg-deb missing: Debian package not checked"
else
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; exit 1; }
  deb=$(find "$work/deb" -maxdepth 1 -name 'dirka_*.deb')
  if [ "$(wc -l <<<"$deb")" -ne 1 ] || [ ! -f "$deb" ]; then fail "cpack did not produce one dirka_*.deb"; exit 1; fi

  listing=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
  expected=(
    "./usr/bin/dirka"
    "./usr/bin/dirka-across"
    "./usr/share/man/man1/dirka.1.gz"
    "./usr/share/man/man1/dirka-across.1.gz -> dirka.1.gz"
    "./usr/share/doc/dirka/copyright"
    "./usr/share/doc/dirka/changelog.gz"
    "./usr/share/bash-completion/completions/dirka"
    "./usr/share/bash-completion/completions/dirka-across -> dirka"
    "./usr/share/zsh/vendor-completions/_dirka"
  )
  for entry in "${expected[@]}"; do
    grep -qxF -- "$entry" <<<"$listing" || fail "the package lacks $entry"
  done
  ! grep -qE '\.1$' <<<"$listing" || fail "the package holds an uncompressed manual page"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = dirka ] || fail "Package is '$(field Package)'"
  [ "$(field Version)" = "$project_version" ] || fail "Version is '$(field Version)'"
  [ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
  [ "$(field Recommends)" = cups-client ] || fail "Recommends is '$(field Recommends)'"
  grep -q 'libc6' <<<"$(field Depends)" || fail "Depends has no shared-library dependencies: '$(field Depends)'"
  grep -qE '.+ <.+@.+>' <<<"$(field Maintainer)" || fail "Maintainer is '$(field Maintainer)'"
  [ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long text"

  tree=$work/tree
  dpkg-deb -x "$deb" "$tree"
  # gzip -9n: no file name and no time stamp in the header, and the page as written.
  gz=$tree/usr/share/man/man1/dirka.1.gz
  header=00000000000000000000
  if [ -f "$gz" ]; then header=$(od -An -tx1 -N8 "$gz" | tr -d ' \n'); fi
  if [ "${header:0:6}" != 1f8b08 ] || [ $((0x${header:6:2} & 0x08)) -ne 0 ] || [ "${header:8:8}" != 00000000 ]; then
    fail "dirka.1.gz was not compressed with gzip -n (header $header)"
  fi
  gzip -dc "$gz" 2>/dev/null | cmp -s - "$page" || fail "dirka.1.gz is not the configured $page"
  # The packaged (stripped) programs still run.
  for program in dirka dirka-across; do
    status=0
    help=$("$tree/usr/bin/$program" /? </dev/null 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "packaged $program /? exited with $status, expected 1"
    grep -qF 'Usage: DIRKA  [path \ filespec]  [/options]  [}device] <enter>' <<<"$help" ||
      fail "packaged $program /? does not show the help screen"
  done
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "install: programs and manual pages installed; Debian package checked where possible"
