#!/usr/bin/env bash
# The screen on a real terminal (a private tmux server): a dumb or unnamed terminal gets plain
# lines and no escape sequence, yet keys come from it; the screen clear keeps the earlier output
# in the scrollback; a resized window at a page prompt is redrawn for its new size while the
# page length stays; a cursor-position reply that comes late never reaches the shell.
set -u

work="${TMPDIR:-/tmp}/dirka-screen-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
source "$(dirname "$0")/tmux_support.sh"
make_tree "$work/tree" 30
make_tree "$work/tree/long" 60

# Lines without the disk figures, which other programs change between two runs.
steady() { grep -vE 'Used|Free'; }

# --- Terminals that take no escape sequences ----------------------------------------------------
for term in "TERM=dumb" "-u TERM"; do
  # The pane is recorded from its start, before the program writes anything.
  new_server "sleep 0.5; TZ=UTC env $term '$DIRKA' /1; echo DIRKA-EXIT=\$?; stty -a; sleep 60"
  tmuxc pipe-pane -o "cat >'$work/sent'"
  if wait_for "$prompt"; then
    [ "$(names_shown)" -lt 30 ] || fail "$term: the listing did not wait at the prompt"
    tmuxc send-keys ' '
    expect_cooked "$term"
    [ "$(names_shown)" -eq 30 ] || fail "$term: the listing did not continue after a key"
  else
    fail "$term: no page prompt shown"
    pane
  fi
  grep -qF $'\e' "$work/sent" && fail "$term: escape sequences were sent: $(cat -v "$work/sent" | head -5)"
  # The lines are those of plain output; the prompt, shown while the key was awaited, is taken
  # back with carriage returns.
  (cd "$work/tree" && printf ' ' | TZ=UTC env $term "$DIRKA" /1 | steady >"$work/plain")
  sed -n '1,/DIRKA-EXIT=/p' "$work/sent" | tr -d '\r' | sed -e '/DIRKA-EXIT=/d' \
    -e "s/^ *$prompt *//" | steady >"$work/shown"
  cmp -s "$work/plain" "$work/shown" ||
    fail "$term: the terminal got other lines than plain output: $(diff "$work/plain" "$work/shown")"
done

# --- The clear keeps the scrollback --------------------------------------------------------------
start "echo EARLIER-OUTPUT; echo MORE-EARLIER-OUTPUT; '$DIRKA'"
expect_cooked "clear"
for line in EARLIER-OUTPUT MORE-EARLIER-OUTPUT; do
  pane | grep -qxF "$line" || fail "clear: '$line' is no longer in the scrollback: $(pane | head -5)"
done
[ "$(names_shown)" -eq 30 ] || fail "clear: the listing is not complete"

# --- A resized window at a page prompt ------------------------------------------------------------
# The names on the screen in the order shown, and the last one above the prompt.
names_on_screen() { screen | grep -oiE 'file[0-9]{2}' | tr '[:upper:]' '[:lower:]'; }
name_before_prompt() { screen | grep -B3 -F "$prompt" | grep -oiE 'file[0-9]{2}' | tail -n 1 | tr '[:upper:]' '[:lower:]'; }

on_screen() { screen | grep -qF -- "$1"; }
# The program has drawn a screen of $1 rows showing the page's prompt below name $2.
redrawn_small() { [ "$(screen | wc -l)" -eq "$1" ] && [ "$(name_before_prompt)" = "$2" ]; }
# The prompt is on one of the last rows.
prompt_at_bottom() { [ "$(screen | tail -n 6 | grep -cF "$prompt")" -eq 1 ]; }
# A page prompt below another name than $1.
next_page_prompt() { on_screen "$prompt" && [ "$(name_before_prompt)" != "$1" ]; }

start "cd long && '$DIRKA' /1"
if wait_for "$prompt"; then
  page_end=$(name_before_prompt)
  page=$(names_on_screen | wc -l)
  tmuxc resize-window -x 60 -y 15
  wait_until redrawn_small 15 "$page_end" ||
    fail "resize: the smaller screen does not end with the prompt below $page_end: $(screen)"
  # The bottom of the grid is shown: the names run without a gap down to the prompt.
  expected=$(seq -w "$((10#${page_end#file} - $(names_on_screen | wc -l) + 1))" "$((10#${page_end#file}))" | sed 's/^/file/')
  [ "$(names_on_screen)" = "$expected" ] || fail "resize: the smaller screen is garbled: $(screen)"
  tmuxc resize-window -x 80 -y 30
  wait_until prompt_at_bottom || fail "resize: the prompt is not at the bottom of the larger screen: $(screen)"
  # The grid keeps its 25 rows at the bottom; tmux may bring back older lines above it.
  [ "$(screen | tail -n 25 | grep -ciE 'file[0-9]{2}')" -eq "$page" ] ||
    fail "resize: the larger screen does not show the whole page: $(screen)"
  tmuxc send-keys ' '
  if wait_until next_page_prompt "$page_end"; then
    # The page length of the run stays as at its start (25 rows): the same number of names.
    second=$(names_on_screen | awk -v end="$page_end" '$0 > end' | wc -l)
    [ "$second" -eq "$page" ] || fail "resize: the next page holds $second names, not $page: $(screen)"
    tmuxc send-keys ' '
  else
    fail "resize: no second page prompt"
  fi
  expect_cooked "resize"
  [ "$(names_shown)" -eq 60 ] || fail "resize: the listing did not end after the keys"
else
  fail "resize: no page prompt"
fi

# --- A late cursor-position reply -----------------------------------------------------------------
# A terminal that answers the query only after 0.6 s (script(1) feeds it from a pipe): the
# program waits for the answer and takes it, so the cat run after it reads nothing of it.
if command -v script >/dev/null; then
  (sleep 0.6; printf '\033[5;1R'; sleep 2) |
    (cd "$work/tree" && TERM=xterm-256color script -qfec "'$DIRKA'; timeout 1 cat -v" /dev/null) >"$work/late" 2>&1
  grep -qiF 'file30' "$work/late" || fail "late reply: the program did not list: $(cat -v "$work/late" | tail -3)"
  grep -qF '[5;1R' "$work/late" && fail "late reply: the answer reached the next program: $(cat -v "$work/late" | tail -3)"
else
  fail "script(1) is missing (util-linux)"
fi

finish_tests "screen checks passed"
