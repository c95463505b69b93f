#!/usr/bin/env bash
# The whole report of a run, header to summary, byte for byte, for both programs; and the disk
# figures of the screen summary against df for the same file system.
set -u
export TZ=UTC LC_ALL=C
work=$(mktemp -d /tmp/dkfullXXXXXX)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/docs"
head -c 25307 /dev/zero >"$tree/command.com"
head -c 100 /dev/zero >"$tree/alpha.txt"
printf 'abc' >"$tree/.hidden"
touch -d '1991-04-07 13:07:08' "$tree/command.com"
touch -d '2005-01-02 00:05:00' "$tree/alpha.txt"
touch -d '1991-04-07 09:05:00' "$tree/.hidden"
touch -d '2010-10-10 10:10:10' "$tree/docs"
chmod 444 "$tree/alpha.txt"
cluster=$(stat -f -c %S "$tree")
allocated() {  # bytes -> whole clusters
  echo $(( ($1 + cluster - 1) / cluster * cluster ))
}
total_alloc=$(( $(allocated 25307) + $(allocated 100) + $(allocated 3) ))
grouped() { sed -E ':a;s/^([0-9]+)([0-9]{3})/\1,\2/;ta' <<<"$1"; }
pad15() { printf '%15s' "$(grouped "$1")"; }
efficiency=$(( (25410 * 200 + total_alloc) / (2 * total_alloc) ))

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_report() {  # program, expected text (LF line ends; the report has CR LF)
  local program=$1 expected=$2
  (cd "$work" && DIRKA_DRIVES="D=$tree" "$program" D: /1I "}$work/report.txt" </dev/null >/dev/null)
  printf '%s' "$expected" | sed 's/$/\r/' >"$work/expected.txt"
  if ! cmp -s "$work/expected.txt" "$work/report.txt"; then
    fail "$(basename "$program") report differs (expected first):"
    cat -A "$work/expected.txt"; echo "---"; cat -A "$work/report.txt"
  fi
}

summary="
 ------------------------------------------------------------------------------
 Directory is  D:\\
 FileSpec  is  (*.*)
 Bytes used in     3    Files $(pad15 25410)
 Bytes allocated in  Clusters $(pad15 "$total_alloc")
 Efficiency of Storage is    $(printf '%15s' "$efficiency")%

 Files sorted by Extension


"
expect_report "$DIRKA" " DIRKA-QX directory utility - one directory, listed, sorted and summed up

 Directory of  D:\\*.*

 Docs               <Dir>      Oct 10-10  10:10 am  
 Hidden~1      AH           3  Apl 07-91   9:05 am  
 Command  .COM A       25,307  Apl 07-91   1:07 pm  
 Alpha    .TXT AR         100  Jan 02- 5  12:05 am  $summary"
expect_report "$DIRKA_ACROSS" " DIRKA-QX directory utility - one directory, listed, sorted and summed up

 Directory of  D:\\*.*

 Docs               <Dir>     10-10-10  10:10 am  
 Hidden~1      AH          3   4-07-91   9:05 am  
 Command  .COM A       25307   4-07-91   1:07 pm  
 Alpha    .TXT AR        100   1-02- 5  12:05 am  $summary"

# The screen summary's Used and Free figures are those df gives for the file system (within what
# other programs may write meanwhile).
screen=$(cd "$tree" && "$DIRKA" /1 </dev/null)
used=$(grep -oE '[0-9,]+ Used' <<<"$screen" | tr -dc 0-9)
free=$(grep -oE '[0-9,]+ Free' <<<"$screen" | tr -dc 0-9)
read -r df_used df_free < <(df -B1 --output=used,avail "$tree" | tail -n 1)
close() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 64 * 1048576) }'; }
close "$used" "$df_used" || fail "Used $used is not df's $df_used"
close "$free" "$df_free" || fail "Free $free is not df's $df_free"

[ "$failures" -eq 0 ] || exit 1
echo "full reports match"
