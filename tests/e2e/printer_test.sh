#!/usr/bin/env bash
# Printing through CUPS: runs a private cupsd in a temporary directory with a queue that captures
# each job into a file, and checks what the programs hand to it and when they refuse to print.
set -uo pipefail

: "${DIRKA:?DIRKA must name the built program}"
export TZ=UTC LC_ALL=C
unset LPDEST PRINTER

for tool in cupsd lpadmin lp lpstat cupsdisable cupsreject; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (install cups and cups-client)"; exit 1; }
done

work=$(mktemp -d /tmp/dirka-cups.XXXXXX)
chmod 755 "$work"
cupsd_pid=""
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- The private print server -------------------------------------------------------------------
mkdir -p "$work"/{conf/ppd,conf/ssl,spool/tmp,cache,state,log,bin/backend,out,fix}
chmod 777 "$work/out"
ln -s /usr/lib/cups/filter "$work/bin/filter"
ln -s /usr/lib/cups/daemon "$work/bin/daemon"
# A file: device on a raw queue completes jobs without writing them in this CUPS, so the queue
# uses a small backend that appends each job's bytes to the file its device URI names.
cat >"$work/bin/backend/capture" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Capture to file"'; exit 0; }
if [ -n "$6" ]; then cat "$6"; else cat; fi >>"${DEVICE_URI#capture:}"
BACKEND
chmod 700 "$work/bin/backend/capture"
cat >"$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $work/conf
ServerBin $work/bin
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
export CUPS_SERVER="$work/cups.sock"
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 50); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.2
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "FAIL: the private cupsd did not start"; cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null
  exit 1
fi
lpadmin -p testq -E -v "capture:$work/out/testq.prn" -m raw 2>/dev/null || { echo "FAIL: lpadmin could not add the queue"; exit 1; }
lpadmin -d testq

# --- Fixture ------------------------------------------------------------------------------------
printf 'one\n' >"$work/fix/ALPHA.TXT"
printf 'second file\n' >"$work/fix/BETA.DAT"
touch -d '2024-03-05 10:20:30' "$work/fix/ALPHA.TXT" "$work/fix/BETA.DAT"
# The fixture is drive D, so its host path never needs a case-insensitive look-up.
export DIRKA_DRIVES="D=$work/fix"
target='D:\'

job_count() { lpstat -W all -o 2>/dev/null | wc -l; }
wait_for_completion() {
  for _ in $(seq 50); do
    [ "$(lpstat -o 2>/dev/null | wc -l)" -eq 0 ] && return 0
    sleep 0.2
  done
  return 1
}
cd "$work"

# (a) A ready printer gets exactly one job holding the report.
"$DIRKA" "$target" /1 "}$work/expected.txt" >/dev/null 2>&1
"$DIRKA" "$target" /1 "}PRN" >"$work/a.out" 2>"$work/a.err"
code=$?
[ "$code" -eq 0 ] || fail "(a) exit code $code, stderr: $(cat "$work/a.err")"
wait_for_completion || fail "(a) the job did not complete"
[ "$(job_count)" -eq 1 ] || fail "(a) expected one job, got $(job_count)"
if ! cmp -s "$work/expected.txt" "$work/out/testq.prn"; then
  fail "(a) the printed bytes differ from the report"
  diff <(od -c "$work/expected.txt") <(od -c "$work/out/testq.prn" 2>/dev/null) | head -20
fi
grep -q "Directory of  " "$work/out/testq.prn" 2>/dev/null || fail "(a) no directory line was printed"

# (b) Not ready: a stopped queue, a queue refusing jobs, no default destination.
expect_printer_fault() {
  local what=$1 before after out code
  before=$(job_count)
  out=$("$DIRKA" "$target" /1 "}PRN" 2>&1)
  code=$?
  after=$(job_count)
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  grep -q "Printer fault - " <<<"$out" || fail "$what: no printer fault shown; output was: $out"
  grep -q ": printer fault$" <<<"$out" || fail "$what: no printer fault line on stderr; output was: $out"
  grep -q "Directory of" <<<"$out" && fail "$what: the listing was written"
  [ "$before" -eq "$after" ] || fail "$what: a job was submitted"
}
cupsdisable testq
expect_printer_fault "(b) stopped queue"
cupsenable testq
cupsreject testq
expect_printer_fault "(b) rejecting queue"
cupsaccept testq
lpadmin -p other -E -v "capture:$work/out/other.prn" -m raw 2>/dev/null
lpadmin -d other
lpadmin -x other
lpstat -d | grep -q "no system default destination" || fail "(b) could not remove the default destination"
expect_printer_fault "(b) no default destination"
lpadmin -d testq

# (c) No print server, and one that never answers: the printer fault within a few seconds.
start=$(date +%s)
out=$(CUPS_SERVER="$work/nothing.sock" "$DIRKA" "$target" /1 "}prn" 2>&1)
grep -q "Printer fault - " <<<"$out" || fail "(c) no server: no printer fault shown; output was: $out"
[ $(($(date +%s) - start)) -le 8 ] || fail "(c) no server: took more than 8 seconds"
mkdir -p "$work/slow"
printf '#!/bin/sh\nsleep 30\n' >"$work/slow/lpstat"
chmod 755 "$work/slow/lpstat"
start=$(date +%s)
out=$(PATH="$work/slow:$PATH" timeout 20 "$DIRKA" "$target" /1 "}PRN" 2>&1)
grep -q "Printer fault - " <<<"$out" || fail "(c) silent server: no printer fault shown; output was: $out"
[ $(($(date +%s) - start)) -le 8 ] || fail "(c) silent server: took more than 8 seconds"

# (d) LPT1 is not checked first: a refused job is told on stderr with a non-zero exit code.
cupsreject testq
before=$(job_count)
"$DIRKA" "$target" /1 "}lpt1" >"$work/d.out" 2>"$work/d.err"
code=$?
[ "$code" -ne 0 ] || fail "(d) refused job: exit code 0"
grep -q "cannot print the report on lpt1" "$work/d.err" || fail "(d) refused job: stderr was: $(cat "$work/d.err")"
[ "$(job_count)" -eq "$before" ] || fail "(d) refused job: a job was queued"
cupsaccept testq
mkdir -p "$work/nolp"
PATH="$work/nolp" "$DIRKA" "$target" /1 "}LPT2" >"$work/d2.out" 2>"$work/d2.err"
code=$?
[ "$code" -ne 0 ] || fail "(d) lp missing: exit code 0"
grep -q "lp could not be run" "$work/d2.err" || fail "(d) lp missing: stderr was: $(cat "$work/d2.err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "printer checks passed"
