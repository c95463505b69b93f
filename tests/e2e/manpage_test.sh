#!/usr/bin/env bash
# The manual page formats without warnings, and its option, long option and device entries are
# exactly the letters, long options and device names the program accepts, so the two cannot drift
# apart; the page in the sources is a template that no reader takes for the page itself.
set -euo pipefail

root=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
page=${DIRKA_MAN_PAGE:?DIRKA_MAN_PAGE must name the configured manual page}
header=$root/core/option_letters.h
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in groff man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
export LC_ALL=C.UTF-8 MANWIDTH=80

# -wall leaves out the undefined-macro warnings, so -ww (every warning) runs as well.
for level in -wall -ww; do
  warnings=$(groff -man "$level" -z "$page" 2>&1) || fail "groff -man $level -z exited with $?"
  [ -z "$warnings" ] || fail "groff $level warnings:"$'\n'"$warnings"
done
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man --warnings -l exited with $?"
[ -z "$warnings" ] || fail "man warnings:"$'\n'"$warnings"

# The names after ".TP" / ".B <lead>" lines: the entries of the option and device lists.
entries() {
  awk -v lead="$1" 'prev == ".TP" && index($0, ".B " lead) == 1 { print substr($0, 4 + length(lead)) }
                    { prev = $0 }' "$page" | grep -v '^$' | sort -u
}
letters=$(sed -n 's/.*OptionLetters = "\([^"]*\)".*/\1/p' "$header" | grep -o . | sort -u)
devices=$(sed -n 's/.*DeviceNames = {\(.*\)}.*/\1/p' "$root/platform/device_names.h" | grep -o '"[^"]*"' | tr -d '"' | sort -u)
[ -n "$letters" ] || fail "no OptionLetters found in $header"
[ -n "$devices" ] || fail "no DeviceNames found in $root/platform/device_names.h"

compare() {
  local what=$1 expected=$2 documented=$3
  local missing extra
  missing=$(comm -23 <(echo "$expected") <(echo "$documented"))
  extra=$(comm -13 <(echo "$expected") <(echo "$documented"))
  [ -z "$missing" ] || fail "$what accepted but without an entry in the page: ${missing//$'\n'/ }"
  [ -z "$extra" ] || fail "$what documented but not accepted: ${extra//$'\n'/ }"
}
compare "option letters" "$letters" "$(entries /)"
compare "device names" "$devices" "$(entries '}')"
long=$( (grep -o '{"--[a-z-]*", LongOption::' "$header" || true) | sed 's/{"--\([a-z-]*\)".*/\1/' | sort -u)
[ -n "$long" ] || fail "no LongOptions found in $header"
compare "long options" "$long" "$(entries '\-\-' | sed 's/\\-/-/g')"
awk 'prev == ".TP" && $0 == ".B \\-\\-" { found = 1 } { prev = $0 } END { exit !found }' "$page" ||
  fail "the page has no entry for -- alone"

# The page in the sources is a template: only the configured page may be read as a page, and it
# has no placeholder left.
for source in "$root"/docs/*.[1-9]; do
  if [ -e "$source" ] && grep -q '@[A-Z_]*@' "$source"; then
    fail "$source reads as a manual page with placeholders; the template is docs/dirka.1.in"
  fi
done
placeholders=$( (grep -o '@[A-Z_]*@' "$page" || true) | sort -u | tr '\n' ' ')
[ -z "$placeholders" ] || fail "the configured page still holds $placeholders"

# What a reader must find in the formatted page (wide, so that no phrase is broken across lines).
text=$(LC_ALL=C MANWIDTH=1000 man -l "$page" 2>/dev/null | col -b)
required=(
  "dirka, dirka-across"
  "dirka [path\\filespec] [/options] [}device]"
  "dirka-across [path\\filespec] [/options] [}device]"
  "dirka [/options] [}device] -- path"
  "dirka --help | --version | --settings"
  "dirka: unknown option --verison (see dirka --help)"
  'DIRKA_DRIVES="D=/srv/data;E=/media/usb"'
  "C:/home/me"
  "*ABC*"
  "8.3"
  "Error writing to Executable File!"
  "Printer fault"
  "NO_COLOR"
  "TERM"
  "TZ"
  "EXIT STATUS"
)
for phrase in "${required[@]}"; do
  grep -qF -- "$phrase" <<<"$text" || fail "the formatted page does not contain: $phrase"
done
status=$(awk '/^EXIT STATUS/ { on = 1; next } /^[A-Z]/ { on = 0 } on && /^ +[0-9]+ / { print $1 }' <<<"$text" | tr '\n' ' ')
[ "$status" = "0 1 2 3 141 " ] || fail "EXIT STATUS lists '$status', expected '0 1 2 3 141 '"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "manual page: no warnings, $(wc -l <<<"$letters") option letters, $(wc -l <<<"$long") long options and $(wc -l <<<"$devices") devices documented"
