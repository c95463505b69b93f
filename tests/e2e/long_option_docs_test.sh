#!/usr/bin/env bash
# The README's usage section and both shell completions name exactly the long options the program
# knows, and "--", so that a long option joins or leaves all of them at once.
set -uo pipefail

root=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The long options of the table, and "--" that ends the options.
known=$( (grep -o '{"--[a-z-]*", LongOption::' "$root/core/option_letters.h" | grep -o -- '--[a-z-]*'
  echo --) | sort -u)
[ "$(wc -l <<<"$known")" -gt 1 ] || fail "no LongOptions found in core/option_letters.h"

compare() {
  local what=$1 named=$2
  local missing extra
  missing=$(comm -23 <(echo "$known") <(echo "$named"))
  extra=$(comm -13 <(echo "$known") <(echo "$named"))
  [ -z "$missing" ] || fail "$what does not name: ${missing//$'\n'/ }"
  [ -z "$extra" ] || fail "$what names what the program does not know: ${extra//$'\n'/ }"
}

# The examples of the README's usage section: every `--word`, and a lone `--`.
examples=$(sed -n '/^## Usage/,/^## /p' "$root/README.md" | sed -n '/^```sh$/,/^```$/p')
compare "the README's usage examples" "$( (grep -oE -- ' --[a-z-]*' <<<"$examples" | grep -oE -- '--[a-z-]*'
  grep -qE -- ' -- ' <<<"$examples" && echo --) | sort -u)"

# bash: the candidates for a word "--".
bash_named=$(cd "$root" && bash --norc --noprofile -c '
  source completions/dirka.bash || exit 1
  COMP_WORDS=(dirka --); COMP_CWORD=1; COMP_LINE="dirka --"; COMP_POINT=${#COMP_LINE}
  _dirka dirka -- dirka 2>/dev/null
  printf "%s\n" "${COMPREPLY[@]}"' | sort -u)
compare "the bash completion" "$bash_named"
# After a lone "--" a word beginning with "-" is a directory name.
mkdir -p "${TMPDIR:-/tmp}/dkld$$/-notes" && trap 'rm -rf "${TMPDIR:-/tmp}/dkld$$"' EXIT
after=$(cd "${TMPDIR:-/tmp}/dkld$$" && bash --norc --noprofile -c '
  source "$1/completions/dirka.bash" || exit 1
  COMP_WORDS=(dirka -- -n); COMP_CWORD=2; COMP_LINE="dirka -- -n"; COMP_POINT=${#COMP_LINE}
  _dirka dirka -n -- 2>/dev/null
  printf "%s\n" "${COMPREPLY[@]}"' _ "$root")
[ "$after" = "-notes" ] || fail "bash after --: -n offers '$after', expected the directory -notes"

# zsh: the long_options list of _dirka.
zsh_named=$(sed -n "/^long_options=(/,/^)/p" "$root/completions/_dirka" | grep -oE -- "^  '--[a-z-]*" |
  grep -oE -- '--[a-z-]*' | sort -u)
compare "the zsh completion" "$zsh_named"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "long options: README and completions name $(wc -l <<<"$known") of them, -- included"
