#!/usr/bin/env bash
# Every signal whose default action ends the process, sent while a page prompt waits on a real
# terminal (a private tmux server): the program ends with that signal's own status (128 + its
# number) and the terminal is back in line mode with echo (`stty -a` in the pane afterwards).
set -u

work="${TMPDIR:-/tmp}/dirka-signals-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
source "$(dirname "$0")/tmux_support.sh"
make_tree "$work/tree" 30

# signal  status
table="
HUP     129
INT     130
QUIT    131
USR1    138
USR2    140
PIPE    141
ALRM    142
TERM    143
XCPU    152
VTALRM  154
PROF    155
IO      157
PWR     158
RTMIN   162
"

while read -r signal status; do
  [ -n "$signal" ] || continue
  # SIGQUIT dumps no core here (ulimit): its status says the signal ended the program.
  start "ulimit -c 0; sh -c 'echo \$\$ >\"$work/pid\"; exec \"$DIRKA\" /1'"
  wait_for "$prompt" || { fail "$signal: no page prompt"; continue; }
  kill -s "$signal" "$(cat "$work/pid")"
  expect_cooked "$signal"
  pane | grep -qF "DIRKA-EXIT=$status" || fail "$signal: not ended with status $status: $(pane | grep DIRKA-EXIT)"
done <<<"$table"

finish_tests "signal checks passed"
