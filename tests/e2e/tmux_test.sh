#!/usr/bin/env bash
# Runs both programs on a real terminal (a private tmux server, 80 x 25) and checks the pane:
# names and rule characters drawn, the page prompt in reverse video, a key continuing it, Esc
# ending the listing, and the terminal back in cooked mode after the end and after Ctrl-C.
set -u

# A lower-case name: the fixture's path must not depend on how names of other case are looked up.
work="${TMPDIR:-/tmp}/dirka-tmux-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
source "$(dirname "$0")/tmux_support.sh"
make_tree "$work/tree" 30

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

finish_tests "tmux checks passed"
