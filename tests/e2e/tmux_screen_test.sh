#!/usr/bin/env bash
# The screen on a real terminal (a private tmux server): a dumb or unnamed terminal, or one
# narrower than 80 columns, gets plain lines and no escape sequence, yet keys come from it; 80 x 24
# keeps the drawn screen; the screen clear keeps the earlier output in the scrollback; a resized
# window at a page prompt is redrawn for its new height while the page length stays, and one made
# narrower than 80 columns gets plain lines for the rest of the run; a menu whose input ends at
# once leaves the terminal as it found it; a cursor-position reply that comes late never reaches
# the shell.
set -u

work="${TMPDIR:-/tmp}/dirka-screen-$$-$RANDOM"
mkdir -m 700 "$work" || exit 1
source "$(dirname "$0")/tmux_support.sh"
make_tree "$work/tree" 30
make_tree "$work/tree/long" 60

# Lines without the disk figures, which other programs change between two runs.
steady() { grep -vE 'Used|Free'; }

narrow="the terminal is 60 columns wide; the screen needs 80, so plain lines are written"

# --- Terminals that take no escape sequences, and one too narrow for the screen -----------------
for setting in "80 25 TERM=dumb" "80 25 -u TERM" "60 20 TERM=xterm-256color"; do
  read -r columns rows term <<<"$setting"
  # The pane is recorded from its start, before the program writes anything.
  new_server "sleep 0.5; TZ=UTC env $term '$DIRKA' /1; echo DIRKA-EXIT=\$?; stty -a; sleep 60" "$columns" "$rows"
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
  # Standard error says why a terminal that takes escape sequences gets plain lines.
  notes=$(grep -cxF "dirka: $narrow"$'\r' "$work/sent")
  [ "$notes" -eq "$((columns < 80))" ] || fail "$term, $columns columns: the note was written $notes times"
  # The lines are those of plain output, figures and disk space whole; the prompt, shown while
  # the key was awaited, is taken back with carriage returns.
  grep -qF ' Used' "$work/sent" && grep -qF ' Free' "$work/sent" || fail "$term: no disk space lines"
  (cd "$work/tree" && printf ' ' | TZ=UTC env $term "$DIRKA" /1 | steady >"$work/plain")
  sed -n '1,/DIRKA-EXIT=/p' "$work/sent" | tr -d '\r' | sed -e '/DIRKA-EXIT=/d' -e "/^dirka: $narrow$/d" \
    -e "s/^ *$prompt *//" | steady >"$work/shown"
  cmp -s "$work/plain" "$work/shown" ||
    fail "$term: the terminal got other lines than plain output: $(diff "$work/plain" "$work/shown")"
done

# --- 80 x 24, a common default, keeps the drawn screen -----------------------------------------
new_server "sleep 0.5; TZ=UTC TERM=xterm-256color '$DIRKA' /1; echo DIRKA-EXIT=\$?; stty -a; sleep 60" 80 24
tmuxc pipe-pane -o "cat >'$work/sent'"
if wait_for "$prompt"; then
  pane -e | grep -F -- "$prompt" | grep -qF $'\e[7m' || fail "80 x 24: the prompt is not drawn in reverse video"
  tmuxc send-keys ' '
  expect_cooked "80 x 24"
  grep -qF "$narrow" "$work/sent" && fail "80 x 24: the note was written"
else
  fail "80 x 24: no page prompt"
fi

# --- The clear keeps the scrollback --------------------------------------------------------------
start "echo EARLIER-OUTPUT; echo MORE-EARLIER-OUTPUT; '$DIRKA'"
expect_cooked "clear"
for line in EARLIER-OUTPUT MORE-EARLIER-OUTPUT; do
  pane | grep -qxF "$line" || fail "clear: '$line' is no longer in the scrollback: $(pane | head -5)"
done
[ "$(names_shown)" -eq 30 ] || fail "clear: the listing is not complete"

# --- A resized window at a page prompt: a smaller height ------------------------------------------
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
  tmuxc resize-window -x 80 -y 15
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

# --- A window made narrower than the screen at a page prompt --------------------------------------
# The page on the screen is written again as plain lines in place of its drawing, and the rest of
# the run is plain lines, also after the window is wide again: every name once, figures whole.
page_or_end() { pane_has "DIRKA-EXIT=" || next_page_prompt "$1"; }
plain_page_below() { on_screen "$prompt" && [ "$(name_before_prompt)" = "$1" ] && ! screen -e | grep -qF $'\e[7m'; }
new_server "sleep 0.5; cd long && TZ=UTC TERM=xterm-256color '$DIRKA' /1; echo DIRKA-EXIT=\$?; stty -a; sleep 60" 80 24
tmuxc pipe-pane -o "cat >'$work/sent'"
if wait_for "$prompt"; then
  page_end=$(name_before_prompt)
  tmuxc resize-window -x 60 -y 24
  wait_until plain_page_below "$page_end" || fail "narrower: the page is not shown as plain lines: $(screen -e | cat -v)"
  first=$(seq -w 1 "$((10#${page_end#file}))" | sed 's/^/file/')
  [ "$(names_on_screen)" = "$first" ] || fail "narrower: the plain page is not the page: $(screen)"
  tmuxc resize-window -x 80 -y 24
  for _ in 1 2 3 4; do
    pane_has "DIRKA-EXIT=" && break
    shown_end=$(name_before_prompt)
    tmuxc send-keys ' '
    wait_until page_or_end "$shown_end" || fail "narrower: a key after $shown_end did not go on"
  done
  expect_cooked "narrower"
  # Each name once in the scrollback, each line whole (joined where the window wrapped it).
  repeated=$(pane -J | grep -oiE 'file[0-9]{2}' | sort | uniq -d)
  [ -z "$repeated" ] || fail "narrower: names shown twice: $repeated"
  [ "$(names_shown)" -eq 60 ] || fail "narrower: the listing is not complete: $(pane -J)"
  pane -J | grep -qE 'Total .* Used$' || fail "narrower: the summary line is cut: $(pane -J | tail -n 4)"
  [ "$(grep -cF "dirka: $narrow" "$work/sent")" -eq 1 ] || fail "narrower: the note is not written once"
  after=$(sed -n '/DIRKA-EXIT=/q;p' "$work/sent")
  after=${after#*"$narrow"}
  [[ "$after" == *$'\e'* ]] && fail "narrower: escape sequences after the switch: $(cat -v <<<"$after" | head -3)"
else
  fail "narrower: no page prompt"
fi

# --- A menu whose input ends at once ---------------------------------------------------------------
start "'$DIRKA' /X </dev/null"
expect_cooked "menu without input"
pane | grep -qF "DIRKA-EXIT=1" || fail "menu without input: the exit code is not 1: $(pane)"
pane | grep -qxF "dirka: the alarm menu's input ended before its last question; nothing was saved" ||
  fail "menu without input: no line on standard error: $(pane)"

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
