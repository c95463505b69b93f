#!/usr/bin/env bash
# Runs both programs on a real terminal (a private tmux server, 80 x 25) and checks the pane:
# names and rule characters drawn, the page prompt in reverse video, a key continuing it, Esc
# ending the listing, and the terminal back in cooked mode after the end and after Ctrl-C.
set -u

: "${DIRKA:?}" "${DIRKA_ACROSS:?}" "${TESTS_DIR:?}"
export TZ=UTC
# A lower-case name: the fixture's path must not depend on how names of other case are looked up.
work="${TMPDIR:-/tmp}/dirka-tmux-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
runs=0
socket="dirka-e2e-$$-0"
failures=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

mkdir "$work/tree"
for i in $(seq -w 1 30); do
  touch -d '2021-03-04 05:06:08' "$work/tree/file$i.txt"
done

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

pane() { tmux -L "$socket" capture-pane -p -S - "$@" 2>/dev/null; }

# Waits until the pane (with scrollback) contains the fixed string $1; false after 10 s.
wait_for() {
  for _ in $(seq 1 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The number of different fixture names the pane has shown.
names_shown() { pane | grep -oiE 'file[0-9]{2}' | tr '[:upper:]' '[:lower:]' | sort -u | wc -l; }

# Starts a program in a fresh pane on a fresh server (a server being stopped cannot take a new
# session); afterwards the shell prints the exit code and the modes.
start() {
  tmux -L "$socket" kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="dirka-e2e-$$-$runs"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "trap 'echo interrupted' INT; cd '$work/tree' && TZ=UTC TERM=xterm-256color $*; echo DIRKA-EXIT=\$?; stty -a; sleep 60"
}

expect_cooked() {
  local what=$1
  wait_for "DIRKA-EXIT=" || { fail "$what: the program did not end"; pane; return; }
  wait_for "speed" || { fail "$what: stty did not run"; return; }
  local modes
  modes=$(pane | sed -n '/DIRKA-EXIT=/,$p')
  grep -qE '(^|[ ])icanon' <<<"$modes" || fail "$what: icanon not restored: $modes"
  grep -qE '(^|[ ])echo([ ]|$)' <<<"$modes" || fail "$what: echo not restored: $modes"
}

# The pane drops the prompt's trailing blank, so the words are matched.
prompt="press a key to continue"

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")

  start "'$program'"
  expect_cooked "$name at the end"
  pane | grep -qF "DIRKA-EXIT=0" || fail "$name: exit code is not 0"
  for n in 01 15 30; do
    pane | grep -qiF "file$n" || { fail "$name: file$n not in the pane"; pane; }
  done
  pane | grep -qF $'\e' && fail "$name: raw escape bytes reached the pane text"
  # The column layouts of the automatic choice draw a rule of U+2500 under the names.
  pane | grep -qF $'\u2500' || fail "$name: no U+2500 rule on the screen"

  start "'$program' /1"
  if wait_for "$prompt"; then
    pane -e | grep -F -- "$prompt" | grep -qF $'\e[7m' || fail "$name: the prompt is not in reverse video"
    tmux -L "$socket" send-keys ' '
    expect_cooked "$name after a key at the prompt"
    [ "$(names_shown)" -eq 30 ] || fail "$name: the listing did not continue after a key"
  else
    fail "$name: no page prompt on a 25-row pane"
    pane
  fi

  start "'$program' /1"
  if wait_for "$prompt"; then
    tmux -L "$socket" send-keys Escape
    expect_cooked "$name after Esc"
    [ "$(names_shown)" -lt 30 ] || fail "$name: Esc did not end the listing"
  else
    fail "$name: no page prompt for the Esc check"
  fi

  start "'$program' /1"
  if wait_for "$prompt"; then
    tmux -L "$socket" send-keys C-c
    expect_cooked "$name after Ctrl-C"
    pane | grep -qF "DIRKA-EXIT=130" || fail "$name: Ctrl-C did not end the program by SIGINT"
  else
    fail "$name: no page prompt for the Ctrl-C check"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "tmux checks passed"
