#!/usr/bin/env bash
# The Debian package as a user gets it: a Release build packed by CPack passes lintian and
# hardening-check, installs with dpkg into a temporary root, and from there runs, shows its manual
# page and completes its arguments in bash (and in zsh where zsh is installed). Exits 77 (skipped)
# only when dpkg cannot install into a temporary root here.
set -euo pipefail

root=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
build=${DIRKA_PACKAGE_BUILD_DIR:?DIRKA_PACKAGE_BUILD_DIR must name the Release build directory}
source "$(dirname "$0")/support.sh"
work=$(mktemp -d)
# Each shell of the completion tests gets a tmux server of its own (a new server on a socket that
# was just killed may meet the old one still exiting).
sockets=()
cleanup() {
  local socket
  for socket in "${sockets[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8 MANWIDTH=80 TZ=UTC

for tool in cmake cpack dpkg dpkg-deb lintian hardening-check man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/install-deps.sh --test installs it)"; exit 1; }
done
project_version=$(sed -n 's/^project(dirka VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# --- build and pack ------------------------------------------------------------------------------
deb=$(build_release_deb "$root" "$build" "$work/deb" "$work/build.log") ||
  { cat "$work/build.log"; echo "FAIL: the Release build or cpack failed"; exit 1; }
[ -f "$deb" ] || { echo "FAIL: cpack made no dirka_*.deb"; exit 1; }

# --- lintian and hardening-check -----------------------------------------------------------------
# Every tag lintian prints is shown; errors and warnings fail.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian exited with $?"
tags=$(grep -vF 'running with root privileges' "$work/lintian.log" || true)
if grep -qE '^[EW]: ' <<<"$tags"; then fail "lintian:"$'\n'"$tags"; elif [ -n "$tags" ]; then echo "lintian notes:"$'\n'"$tags"; fi

tree=$work/contents
dpkg-deb -x "$deb" "$tree"
# Control-flow marks are not checked: Debian 12's own C start-up files carry none, so no program
# linked there can have them.
for program in dirka dirka-across; do
  report=$(hardening-check --nocfprotection "$tree/usr/bin/$program" 2>&1) || fail "hardening-check $program:"$'\n'"$report"
  for protection in "Position Independent Executable: yes" "Stack protected: yes" \
    "Fortify Source functions: yes" "Read-only relocations: yes" "Immediate binding: yes"; do
    grep -qF "$protection" <<<"$report" || fail "$program lacks '$protection':"$'\n'"$report"
  done
done

# --- install into a temporary root ---------------------------------------------------------------
target=$work/root
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
: >"$target/var/lib/dpkg/status"
: >"$target/var/lib/dpkg/available"
# The root holds no C library of its own: the programs run on the host's, so the dependency on
# libc6 is waived for this install only.
dpkg_root() { dpkg --root="$target" --log=/dev/null --force-depends --force-not-root "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  installed=$(dpkg_root -i "$deb" 2>&1) || { echo "$installed"; fail "dpkg --root -i failed"; exit 1; }
elif command -v fakeroot >/dev/null; then
  installed=$(fakeroot bash -c "$(declare -f dpkg_root); target=$(printf %q "$target"); dpkg_root -i $(printf %q "$deb")" 2>&1) ||
    { echo "$installed"; fail "fakeroot dpkg --root -i failed"; exit 1; }
else
  echo "SKIP: not root and no fakeroot, so dpkg cannot install into a temporary root"
  exit 77
fi
status=$(dpkg-query --admindir="$target/var/lib/dpkg" -W -f='${Status} ${Version}' dirka 2>&1) || true
[ "$status" = "install ok installed $project_version" ] || fail "dpkg reports '$status' for dirka"
owner=$(dpkg-query --admindir="$target/var/lib/dpkg" -S /usr/bin/dirka 2>&1) || true
[ "$owner" = "dirka: /usr/bin/dirka" ] || fail "/usr/bin/dirka is owned by '$owner'"

# --- run the installed programs ------------------------------------------------------------------
listed=$work/listed
mkdir "$listed"
touch -d '2024-03-05 10:20:30' "$listed/alpha.txt"
for program in dirka dirka-across; do
  version=$(cd "$listed" && "$target/usr/bin/$program" --version </dev/null 2>&1) || fail "$program --version exited with $?"
  [ "$version" = "$program $project_version" ] || fail "$program --version printed '$version'"
done
for program in dirka dirka-across; do
  listing=$(cd "$listed" && "$target/usr/bin/$program" /1 </dev/null 2>&1) || fail "installed $program /1 failed"
  grep -qE '^ *Alpha +\.TXT' <<<"$listing" || fail "installed $program /1 did not list alpha.txt:"$'\n'"$listing"
done

for name in dirka dirka-across; do
  page=$(MANPATH=$target/usr/share/man man "$name" 2>&1 | col -b) || fail "man $name failed"
  grep -qE 'dirka, +dirka-across' <<<"$page" || fail "man $name does not show the dirka page"
  grep -qF "dirka $project_version" <<<"$page" || fail "man $name does not show version $project_version"
done

# --- bash completion -----------------------------------------------------------------------------
mkdir "$work/cwd" "$work/cwd/sub dir"
: >"$work/cwd/report.txt"
# Prints the candidates bash offers for the last word of a dirka (or dirka-across) command line,
# loading the installed completion file as bash-completion does: by the command's name.
complete_in_bash() {  # command word
  (cd "$work/cwd" && bash --norc --noprofile -c '
    source "$1/$2" || exit 1
    spec=$(complete -p "$2") || exit 1
    function=${spec#*-F }; function=${function%% *}
    COMP_WORDS=("$2" "$3"); COMP_CWORD=1; COMP_LINE="$2 $3"; COMP_POINT=${#COMP_LINE}
    "$function" "$2" "$3" "$2" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"' _ "$target/usr/share/bash-completion/completions" "$@")
}
# Each case: the program, the word, and the candidates, sorted and separated by ";".
letters=$(printf '/%s;' 1 2 3 4 5 6 A C D E H I K N O P R S T X)
cases=(
  "dirka|/|$letters"
  "dirka-across|/|$letters"
  "dirka|-r|$(printf -- '-r%s;' 1 2 3 4 5 6 A C D E H I K N O P S T X)"
  "dirka|}|}CON;}LPT1;}LPT2;}LPT3;}NUL;}PRN;}report.txt;}sub\\ dir/;"
  "dirka-across|}|}CON;}LPT1;}LPT2;}LPT3;}NUL;}PRN;}report.txt;}sub\\ dir/;"
  "dirka|}l|}LPT1;}LPT2;}LPT3;"
  "dirka|}r|}report.txt;"
  "dirka|s|sub dir;"
)
for case in "${cases[@]}"; do
  IFS='|' read -r program word expected <<<"$case"
  got=$(complete_in_bash "$program" "$word" | LC_ALL=C sort | tr '\n' ';') || true
  [ "$got" = "$expected" ] || fail "bash: $program $word offers '$got', expected '$expected'"
done

# --- completion as typed in a terminal ----------------------------------------------------------
# Starts a shell in tmux, waits for its prompt, types a command line with a Tab (two for bash,
# which lists only at the second), and prints the pane once it shows the expected text (or after
# 15 seconds).
pane() { tmux -L "${sockets[-1]}" capture-pane -p -t shell 2>/dev/null; }
# It runs in a command substitution, so new_socket names its server beforehand.
new_socket() { sockets+=("dirka-package-$$-${#sockets[@]}"); }
type_in_shell() {  # shell-command typed expected
  local socket=${sockets[-1]}
  tmux -L "$socket" -f /dev/null new-session -d -s shell -x 100 -y 40 \
    "cd $(printf %q "$work/cwd") && TERM=xterm $1"
  # capture-pane drops the trailing space of the prompt "> ".
  for _ in $(seq 100); do grep -q '^>' <<<"$(pane)" && break; sleep 0.1; done
  tmux -L "$socket" send-keys -t shell "$2" Tab
  [[ $1 == bash* ]] && tmux -L "$socket" send-keys -t shell Tab
  local now=""
  for _ in $(seq 150); do
    sleep 0.1
    now=$(pane)
    grep -qF -- "$3" <<<"$now" && break
  done
  tmux -L "$socket" kill-server 2>/dev/null || true
  echo "$now"
}
if ! command -v tmux >/dev/null; then
  echo "note: tmux is not installed; completion was not tried in a terminal"
else
  printf '%s\n' "PS1='> '" "source $(printf %q "$target/usr/share/bash-completion/completions/dirka")" \
    >"$work/bashrc"
  bash_shell="bash --noprofile --rcfile $(printf %q "$work/bashrc") -i"
  new_socket
  shown=$(type_in_shell "$bash_shell" 'dirka /' '/6')
  for entry in /H /N /S /X /1 /6; do
    grep -qE -- "(^| )$entry( |\$)" <<<"$shown" || fail "bash: dirka / does not list $entry:"$'\n'"$shown"
  done
  new_socket
  shown=$(type_in_shell "$bash_shell" 'dirka }' '}LPT1')
  for entry in '}PRN' '}NUL' '}CON' '}LPT1' '}report.txt' '}sub\ dir/'; do
    grep -qF -- "$entry" <<<"$shown" || fail "bash: dirka } does not list $entry:"$'\n'"$shown"
  done
  new_socket
  shown=$(type_in_shell "$bash_shell" 'dirka s' 'sub\ dir/')
  grep -qxF -- '> dirka sub\ dir/' <<<"$shown" || fail "bash: dirka s does not complete to sub\\ dir/:"$'\n'"$shown"

  if ! command -v zsh >/dev/null; then
    echo "note: zsh is not installed; the zsh completion was not tried"
  else
    zsh -n "$target/usr/share/zsh/vendor-completions/_dirka" || fail "zsh cannot parse _dirka"
    # The first Tab lists the candidates even where it can also extend the word.
    printf '%s\n' "fpath=($(printf %q "$target/usr/share/zsh/vendor-completions") \$fpath)" \
      "autoload -Uz compinit && compinit -u -d $(printf %q "$work/zcompdump")" \
      "zstyle ':completion:*' format '%d'" "unsetopt list_ambiguous" "PROMPT='> '" >"$work/.zshrc"
    zsh_shell="ZDOTDIR=$(printf %q "$work") zsh -i"
    new_socket
    shown=$(type_in_shell "$zsh_shell" 'dirka /' 'option letter')
    for entry in '/H  -- show the help screen' '/S  -- sort by size' '/6  -- the summary only'; do
      grep -qF -- "$entry" <<<"$shown" || fail "zsh: dirka / does not offer '$entry':"$'\n'"$shown"
    done
    ! grep -qF -- '/?' <<<"$shown" || fail "zsh: dirka / offers the wildcard /?"
    new_socket
    shown=$(type_in_shell "$zsh_shell" 'dirka }' 'output device')
    for entry in PRN NUL CON LPT1 report.txt 'sub\ dir/'; do
      grep -qF -- "$entry" <<<"$shown" || fail "zsh: dirka } does not offer $entry:"$'\n'"$shown"
    done
  fi
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package: lintian clean, hardened, installed with dpkg, runs, has its page and completions"
