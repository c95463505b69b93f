# Helpers for the tests that run the programs on a real terminal: a private tmux server per run
# (a server being stopped cannot take a new session), the captured pane, waits and checks.
# Sourced by the tmux_*_test.sh scripts, which set $work to their own directory first.

: "${DIRKA:?}" "${DIRKA_ACROSS:?}" "${TESTS_DIR:?}" "${work:?}"
export TZ=UTC
runs=0
socket="dirka-e2e-$$-0"
failures=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

# A fixture of $2 empty files file01.txt.. in directory $1.
make_tree() {
  mkdir -p "$1"
  for i in $(seq -w 1 "$2"); do
    touch -d '2021-03-04 05:06:08' "$1/file$i.txt"
  done
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

tmuxc() { tmux -L "$socket" "$@"; }

pane() { tmuxc capture-pane -p -S - "$@" 2>/dev/null; }

# The visible part of the pane only, without the scrollback.
screen() { tmuxc capture-pane -p "$@" 2>/dev/null; }

# Runs the command $@ every 0.1 s until it succeeds; false after 10 s.
wait_until() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# True when the pane (with scrollback) holds the fixed string $1 at least $2 (default 1) times.
pane_has() { [ "$(pane | grep -cF -- "$1")" -ge "${2:-1}" ]; }

wait_for() { wait_until pane_has "$1"; }
wait_for_count() { wait_until pane_has "$1" "$2"; }

# The number of different fixture names the pane has shown.
names_shown() { pane | grep -oiE 'file[0-9]{2}' | tr '[:upper:]' '[:lower:]' | sort -u | wc -l; }

# A fresh server of $2 x $3 (default 80 x 25) running the shell command $1 in $work/tree.
new_server() {
  tmux -L "$socket" kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="dirka-e2e-$$-$runs"
  tmux -L "$socket" -f /dev/null new-session -d -x "${2:-80}" -y "${3:-25}" "cd '$work/tree' && $1"
}

# Starts a program in a fresh pane; afterwards the shell prints the exit code and the modes.
start() {
  new_server "trap 'echo interrupted' INT; TZ=UTC TERM=xterm-256color $*; echo DIRKA-EXIT=\$?; stty -a; sleep 60"
}

# Checks that the modes printed after the program ended have line editing and echo back.
expect_cooked() {
  local what=$1
  wait_for "DIRKA-EXIT=" || { fail "$what: the program did not end"; pane; return; }
  wait_for "speed" || { fail "$what: stty did not run"; return; }
  local modes
  modes=$(pane | sed -n '/DIRKA-EXIT=/,$p')
  grep -qE '(^|[ ])icanon' <<<"$modes" || fail "$what: icanon not restored: $modes"
  grep -qE '(^|[ ])echo([ ]|$)' <<<"$modes" || fail "$what: echo not restored: $modes"
}

# The modes of the pane's terminal now, read from outside.
pane_modes() { stty -a -F "$(tmuxc display-message -p '#{pane_tty}')" 2>&1; }

# The pane drops the prompt's trailing blank, so the words are matched.
prompt="press a key to continue"

finish_tests() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}
