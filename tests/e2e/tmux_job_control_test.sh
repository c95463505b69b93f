#!/usr/bin/env bash
# Job control on a real terminal (a private tmux server, 80 x 25, an interactive dash that leaves
# the terminal modes as it finds them): Ctrl-Z and SIGTSTP, SIGTTIN, SIGTTOU at a page prompt and
# in a menu stop the program with the terminal restored and no CPU used; `fg` puts raw mode back,
# redraws the whole screen and the same prompt takes a key. SIGCONT, SIGINT, SIGTERM and SIGHUP
# in a menu and while the report is handed to lp never leave the terminal raw or the program
# spinning. In bash, whose fg sends no signal to a job running in the background, Ctrl-Z, bg and
# fg (also with a stop by SIGTTIN in the background between) redraw the screen as well.
set -u

work="${TMPDIR:-/tmp}/dirka-jobs-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
source "$(dirname "$0")/tmux_support.sh"
make_tree "$work/tree" 30

# A printer that is ready and an lp that takes its time, marking when it has the report.
mkdir "$work/bin"
cat >"$work/bin/lpstat" <<'EOF'
#!/bin/sh
case "$1" in
  -d) echo "system default destination: fake" ;;
  *) echo "printer fake is idle.  enabled since now"; echo "fake accepting requests since now" ;;
esac
EOF
cat >"$work/bin/lp" <<EOF
#!/bin/sh
cat >/dev/null
touch "$work/lp-started"
sleep 3
EOF
chmod 755 "$work/bin/lpstat" "$work/bin/lp"

# The pane drops the trailing blank of the shell's prompt "SH> ".
shell_prompt="SH>"
start_shell() {
  new_server "env PATH='$work/bin:$PATH' PS1='$shell_prompt ' TERM=xterm-256color TZ=UTC dash -i"
  wait_for "$shell_prompt" || fail "the shell did not start"
}

# True when the shell prompts below everything else on the screen.
shell_prompts_last() { [ "$(screen | grep -v '^ *$' | tail -n 1)" = "$shell_prompt" ]; }
wait_for_shell() { wait_until shell_prompts_last; }
shell_off_screen() { ! screen | grep -qF "$shell_prompt"; }

type_line() { tmuxc send-keys -l "$1" && tmuxc send-keys Enter; }

# The program the shell runs in the foreground: pid and state.
program_pid() { ps -o pid= --ppid "$(tmuxc display-message -p '#{pane_pid}')" | head -n 1 | tr -d ' '; }
# The state letter of process $1 (R running, S waiting, T stopped); empty once it has ended.
state_of() { ps -o stat= -p "$1" 2>/dev/null | cut -c1 | tr -d 'Z'; }

in_state() { [ "$(state_of "$1")" = "$2" ]; }
more_questions() { [ "$(pane | grep -c '?')" -gt "$1" ]; }

# Waits until process $1 is in state $2 (empty: it has ended).
wait_state() { wait_until in_state "$1" "$2"; }

expect_modes() {
  local what=$1 want=$2 modes
  modes=$(pane_modes)
  if [ "$want" = cooked ]; then
    grep -qE '(^|[ ])icanon' <<<"$modes" && grep -qE '(^|[ ])echo([ ]|$)' <<<"$modes" ||
      fail "$what: the terminal is not in cooked mode: $modes"
  else
    grep -qE '(^|[ ])-icanon' <<<"$modes" && grep -qE '(^|[ ])-echo([ ]|$)' <<<"$modes" ||
      fail "$what: the terminal is not in raw mode: $modes"
  fi
}

# Stops the program by $2 ("C-z" or a signal name) while the screen shows $1, checks the stop,
# continues it with fg and checks the redrawn screen. Leaves the program running.
stop_and_fg() {
  local shown=$1 how=$2 pid what="$3 ($2)"
  pid=$(program_pid)
  [ -n "$pid" ] || { fail "$what: no program running"; return 1; }
  if [ "$how" = C-z ]; then tmuxc send-keys C-z; else kill -s "$how" "$pid"; fi
  wait_state "$pid" T || { fail "$what: not stopped (state $(state_of "$pid"))"; return 1; }
  wait_for "Stopped" || fail "$what: the shell does not report the job stopped"
  expect_modes "$what, while stopped" cooked
  sleep 0.3
  [ "$(state_of "$pid")" = T ] || fail "$what: the stopped program is $(state_of "$pid")"
  type_line "jobs"
  wait_for_count "Stopped" 2 || fail "$what: jobs does not list the job as Stopped"
  type_line "fg"
  wait_until shell_off_screen || fail "$what: the screen was not redrawn after fg: $(screen)"
  screen | grep -qF -- "$shown" || fail "$what: '$shown' is not back on the screen: $(screen)"
  wait_state "$pid" S || fail "$what: the continued program does not wait for a key ($(state_of "$pid"))"
  expect_modes "$what, after fg" raw
}

# The listing at a page prompt, for each way of stopping it: the key after fg continues it.
for how in C-z TSTP TTIN TTOU; do
  start_shell
  type_line "'$DIRKA' /1"
  wait_for "$prompt" || { fail "no page prompt ($how)"; continue; }
  first_page=$(screen | grep -ciE 'file[0-9]{2}')
  stop_and_fg "$prompt" "$how" "page prompt" || continue
  [ "$(screen | grep -ciE 'file[0-9]{2}')" -eq "$first_page" ] ||
    fail "page prompt ($how): the redrawn screen shows other names than the page: $(screen)"
  tmuxc send-keys ' '
  wait_for_shell || fail "page prompt ($how): the listing did not end after a key"
  [ "$(names_shown)" -eq 30 ] || fail "page prompt ($how): the rest of the listing is missing: $(pane)"
  pane | grep -qF "Total" || fail "page prompt ($how): no totals after the key"
  expect_modes "page prompt ($how), at the end" cooked
done

# A menu: stopped, continued, and answered; then ended by each signal that ends a run.
for how in INT TERM HUP; do
  start_shell
  type_line "'$DIRKA' /K"
  wait_for "Your choice" || { fail "menu ($how): no menu"; continue; }
  stop_and_fg "Your choice" C-z "menu" || continue
  kill -s CONT "$(program_pid)"
  sleep 0.3
  pid=$(program_pid)
  [ "$(state_of "$pid")" = S ] || fail "menu ($how): SIGCONT without a stop left the program $(state_of "$pid")"
  questions=$(pane | grep -c '?')
  tmuxc send-keys ' '
  wait_until more_questions "$questions" || fail "menu ($how): no next question after a key: $(screen)"
  kill -s "$how" "$pid"
  wait_state "$pid" "" || fail "menu ($how): the program is still there ($(state_of "$pid"))"
  [ "$how" = HUP ] || expect_modes "menu ($how), after the signal" cooked
done

# Ctrl-Z and bg while the program waits for a key on the screen showing $1; $2 "TTIN" stops the
# job in the background as a read of the terminal there would. Then fg: the whole screen and the
# prompt come back without a key, in raw mode. Leaves the program running.
stop_bg_fg() {
  local shown=$1 then=$2 what=$3 pid
  pid=$(program_pid)
  [ -n "$pid" ] || { fail "$what: no program running"; return 1; }
  tmuxc send-keys C-z
  wait_state "$pid" T || { fail "$what: not stopped (state $(state_of "$pid"))"; return 1; }
  type_line "bg"
  wait_state "$pid" S || { fail "$what: not waiting in the background ($(state_of "$pid"))"; return 1; }
  expect_modes "$what, in the background" cooked
  if [ "$then" = TTIN ]; then
    kill -s TTIN "$pid"
    wait_state "$pid" T || { fail "$what: SIGTTIN did not stop it ($(state_of "$pid"))"; return 1; }
  fi
  type_line "fg"
  wait_until shell_off_screen || fail "$what: the screen was not redrawn after fg: $(screen)"
  screen | grep -qF -- "$shown" || fail "$what: '$shown' is not back on the screen: $(screen)"
  wait_state "$pid" S || fail "$what: the program in the foreground does not wait ($(state_of "$pid"))"
  expect_modes "$what, after fg" raw
}

# Without line editing bash reads its commands in the terminal's cooked mode, as dash does.
start_bash() {
  new_server "env PATH='$work/bin:$PATH' PS1='$shell_prompt ' TERM=xterm-256color TZ=UTC bash --norc --noprofile --noediting -i"
  wait_for "$shell_prompt" || fail "bash did not start"
}

for then in none TTIN; do
  start_bash
  type_line "'$DIRKA' /1"
  wait_for "$prompt" || { fail "bash page prompt ($then): no prompt"; continue; }
  stop_bg_fg "$prompt" "$then" "bash page prompt, bg ($then)" || continue
  tmuxc send-keys ' '
  wait_for_shell || fail "bash page prompt ($then): the listing did not end after a key"
  [ "$(names_shown)" -eq 30 ] || fail "bash page prompt ($then): the rest of the listing is missing: $(pane)"
  expect_modes "bash page prompt ($then), at the end" cooked

  start_bash
  type_line "'$DIRKA' /K"
  wait_for "Your choice" || { fail "bash menu ($then): no menu"; continue; }
  stop_bg_fg "Your choice" "$then" "bash menu, bg ($then)" || continue
  questions=$(pane | grep -c '?')
  tmuxc send-keys ' '
  wait_until more_questions "$questions" || fail "bash menu ($then): no next question after a key: $(screen)"
  kill -s INT "$(program_pid)"
done

# The report handed to lp at the end of the run: the terminal is the shell's again.
for how in TSTP INT TERM HUP; do
  start_shell
  rm -f "$work/lp-started"
  type_line "'$DIRKA' }PRN"
  wait_until test -e "$work/lp-started" || { fail "lp ($how): the report never reached lp"; continue; }
  pid=$(program_pid)
  kill -s "$how" "$pid"
  if [ "$how" = TSTP ]; then
    wait_state "$pid" T || fail "lp ($how): not stopped ($(state_of "$pid"))"
    expect_modes "lp ($how), while stopped" cooked
    kill -s CONT "$pid"
  fi
  wait_state "$pid" "" || fail "lp ($how): the program did not end ($(state_of "$pid"))"
  [ "$how" = HUP ] || expect_modes "lp ($how), at the end" cooked
done

finish_tests "job control checks passed"
