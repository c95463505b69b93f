#!/usr/bin/env bash
# Remakes docs/screenshot.txt from a real terminal run: the built dirka lists a small fixture
# directory inside a detached 80x25 tmux session, and the pane is captured. When aha or ansifilter
# is installed, docs/screenshot.html keeps the colours as well. It needs tmux and a built dirka, and
# says so when either is missing; it installs nothing itself.
#
#   scripts/make-screenshot.sh [dirka arguments...]
#   DIRKA=build/dirka-across scripts/make-screenshot.sh /2
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dirka=${DIRKA:-$root/build/dirka}
out=${OUT_DIR:-$root/docs}
die() { echo "make-screenshot: $*" >&2; exit 1; }

command -v tmux >/dev/null ||
  die "tmux is missing: install it with apt-get install tmux (as root, or with sudo), or run scripts/install-deps.sh --test"
[ -x "$dirka" ] || die "$dirka is not built (cmake -S . -B build -G Ninja && cmake --build build)"
dirka=$(cd "$(dirname "$dirka")" && pwd)/$(basename "$dirka")
mkdir -p "$out"

work=$(mktemp -d)
socket=dirka-screenshot-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The fixture is drive D, so the listed path reads the same in every run.
demo=$work/drive/projects
mkdir -p "$demo/src" "$demo/docs"
make_file() {  # name size date
  truncate -s "$2" "$demo/$1"
  touch -d "$3" "$demo/$1"
}
make_file README 1843 "2024-03-04 09:15:00"
make_file Makefile 912 "2024-02-27 17:40:00"
make_file main.cpp 10240 "2024-03-01 11:02:00"
make_file listing.cpp 48211 "2024-03-02 14:30:00"
make_file summary.cpp 22517 "2024-03-02 15:05:00"
make_file notes.txt 407 "2023-12-24 08:00:00"
make_file todo.txt 96 "2024-01-09 21:45:00"
make_file backup.tar.gz 3145728 "2023-11-30 23:59:00"
make_file photo.jpg 2417152 "2023-08-14 12:00:00"
make_file "Quarterly Report.pdf" 734003 "2024-01-31 16:20:00"
make_file .profile 220 "2023-06-01 10:00:00"
touch -d "2024-02-15 10:00:00" "$demo/src" "$demo/docs"

quote() { printf '%q ' "$@"; }
command="cd $(quote "$demo") && env TZ=UTC DIRKA_DRIVES=$(quote "D=$work/drive") $(quote "$dirka" "$@");"
command+=" echo \$? >$(quote "$work/status"); tmux -L $socket wait-for -S listed; sleep 600"

tmux -L "$socket" -f /dev/null new-session -d -s screenshot -x 80 -y 25 "$command"
timeout 30 tmux -L "$socket" wait-for listed || die "dirka did not finish within 30 seconds"

status=$(cat "$work/status")
[ "$status" = 0 ] || echo "make-screenshot: warning: dirka exited with status $status" >&2

tmux -L "$socket" capture-pane -p -t screenshot >"$out/screenshot.txt"
tmux -L "$socket" capture-pane -p -e -t screenshot >"$work/screenshot.ansi"
written=$out/screenshot.txt
if command -v aha >/dev/null; then
  aha --black --title "dirka" <"$work/screenshot.ansi" >"$out/screenshot.html"
  written+=" $out/screenshot.html"
elif command -v ansifilter >/dev/null; then
  ansifilter --html --title=dirka <"$work/screenshot.ansi" >"$out/screenshot.html"
  written+=" $out/screenshot.html"
else
  echo "make-screenshot: aha and ansifilter are missing, so $out/screenshot.html was not remade (apt-get install aha)" >&2
fi
echo "make-screenshot: wrote $written"
