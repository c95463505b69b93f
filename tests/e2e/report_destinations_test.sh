#!/usr/bin/env bash
# Where a report goes besides a regular file: a terminal gets it as UTF-8 (}CON, and a lone } when
# standard output is a terminal) while a pipe keeps code page 437; a closed standard output never
# lets the report take its place; and the messages of a failing lp reach the terminal with their
# control bytes shown as "?".
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR LPDEST PRINTER
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"

work=$(mktemp -d "${TMPDIR:-/tmp}/dkrdXXXXXX")
work=$(cd "$work" && pwd)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir "$work/tree" "$work/bin"
# The listing shows the name as "Caf" and a capital E acute: 90h in code page 437, U+00C9 (C3 89)
# in UTF-8.
touch "$work/tree/$(printf 'caf\303\251.txt')" "$work/tree/plain.txt"
touch -d '2022-06-07 08:09:10' "$work/tree"/*

has_bytes() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | grep -q " $2 "; }

# --- A terminal gets UTF-8; a pipe keeps code page 437 ---------------------------------------
if script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  for program in "$DIRKA" "$DIRKA_ACROSS"; do
    label=$(basename "$program")
    for device in '}CON' '}con' '}'; do
      (cd "$work/tree" && script -qec "$(printf '%q /1 %q' "$program" "$device")" /dev/null </dev/null >"$work/tty" 2>&1)
      grep -q "Directory of  C:" "$work/tty" || fail "$label $device: no report on the terminal: $(head -c 300 "$work/tty" | od -c | head -5)"
      has_bytes "$work/tty" "c3 89" || fail "$label $device: no UTF-8 E acute on the terminal"
      has_bytes "$work/tty" 90 && fail "$label $device: a code page 437 byte reached the terminal"
      [ "$(grep -c "\.TXT" "$work/tty")" -ge 2 ] || fail "$label $device: the report's lines were not kept"
    done
    (cd "$work/tree" && "$program" /1 '}' </dev/null >"$work/pipe" 2>&1)
    has_bytes "$work/pipe" 90 || fail "$label: the report on a pipe lost its code page 437 byte"
    has_bytes "$work/pipe" "c3 89" && fail "$label: the report on a pipe was converted to UTF-8"
    grep -q $'\r$' "$work/pipe" || fail "$label: the report on a pipe lost its CR LF line ends"
  done
else
  echo "note: terminal cases skipped, script cannot open a pseudo-terminal here"
fi

# --- A closed standard output is not taken by the report -------------------------------------
for program in "$DIRKA" "$DIRKA_ACROSS"; do
  label=$(basename "$program")
  # The setup menu writes the program file back, so it runs on a copy.
  cp "$program" "$work/bin/dirka"
  (cd "$work/tree" && "$work/bin/dirka" /K "}$work/r.txt" <<<"" >&-)
  head -1 "$work/r.txt" | grep -q "^ Directory of" || fail "$label: closed stdout: r.txt begins with $(head -c 60 "$work/r.txt" | od -c | head -2)"
  grep -q "Setup" "$work/r.txt" && fail "$label: closed stdout: the menu went into r.txt"
  # A FIFO is written directly: the report must not become standard output either.
  rm -f "$work/fifo"
  mkfifo "$work/fifo"
  cat "$work/fifo" >"$work/from-fifo" &
  reader=$!
  (cd "$work/tree" && "$work/bin/dirka" /K "}$work/fifo" <<<"" >&-)
  wait "$reader"
  head -1 "$work/from-fifo" | grep -q "^ Directory of" || fail "$label: closed stdout: the FIFO got $(head -c 60 "$work/from-fifo" | od -c | head -2)"
  # A closed standard input: the keys read end of input and the listing goes on.
  (cd "$work/tree" && timeout 20 "$program" /1 "}$work/r2.txt" <&- >/dev/null 2>&1)
  grep -qi "plain" "$work/r2.txt" 2>/dev/null || fail "$label: closed stdin: no listing"
done

# --- A failing lp's message with its control bytes shown as "?" -------------------------------
cat >"$work/bin/lp" <<'LP'
#!/bin/sh
cat >/dev/null
printf 'lp: \033[31mno\033]0;owned\007 printer\r\033[2J\n' >&2
exit 1
LP
chmod 755 "$work/bin/lp"
for program in "$DIRKA" "$DIRKA_ACROSS"; do
  label=$(basename "$program")
  (cd "$work/tree" && PATH="$work/bin:$PATH" timeout 20 "$program" /1 '}LPT1' </dev/null >/dev/null 2>"$work/err")
  code=$?
  [ "$code" -ne 0 ] || fail "$label: a refused print job exited 0"
  grep -qF 'cannot print the report on LPT1: lp: ?[31mno?]0;owned? printer??[2J' "$work/err" || fail "$label: lp message shown as: $(od -c "$work/err" | head -5)"
  has_bytes "$work/err" 1b && fail "$label: an escape byte of lp reached standard error"
  has_bytes "$work/err" 07 && fail "$label: a bell byte of lp reached standard error"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "report destination checks passed"
