#!/usr/bin/env bash
# Absolute Linux paths on the command line: an existing path (or a name in an existing directory)
# is listed in its DOS form, the lone "/" is C:\, and every other argument beginning with "/" or "-"
# stays an option group. A dot in the working directory's name does not turn a typed directory
# into a file spec.
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"
: "${DIRKA_ACROSS:?DIRKA_ACROSS must name the built program}"
source "$(dirname "$0")/support.sh"

# A short parent keeps the DOS form of every path below within the 64 characters it is shown in;
# 8.3 names are their own short aliases, so the working directory shows as it is named.
work=$(mktemp -d /tmp/dkXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/sub" "$work/john.doe/sub" "$work/here"
printf 'abcdef' >"$work/tree/alpha.txt"
printf 'abc' >"$work/tree/beta.dat"
: >"$work/tree/sub/inner.txt"
: >"$work/john.doe/sub/deep.txt"
: >"$work/john.doe/outer.txt"
: >"$work/here/local.txt"
dos=$(printf 'C:%s' "$work" | tr '/' '\\' | tr 'a-z' 'A-Z')

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_listing LABEL CODE PATH [NAME...]: the run exited with CODE, listed PATH and showed each NAME.
expect_listing() {
  local label=$1 wanted=$2 path=$3
  shift 3
  [ "$code" -eq "$wanted" ] || fail "$label: exit code $code, expected $wanted: $err"
  grep -qF " $path " <<<"$out" || fail "$label: $path is not shown: $out"
  local name
  for name in "$@"; do
    grep -qi "^ $name " <<<"$out" || fail "$label: $name is not listed: $out"
  done
  grep -q 'Sanitizer\|runtime error' <<<"$err" && fail "$label: sanitizer report: $err"
}

for program in "$DIRKA" "$DIRKA_ACROSS"; do
  name=$(basename "$program")

  run_in "$work/here" "$program" "$work/tree" /1
  expect_listing "$name $work/tree" 0 "$dos\\TREE\\*.*" alpha beta sub
  grep -qi '^ local ' <<<"$out" && fail "$name $work/tree: the working directory was listed"

  run_in "$work/here" "$program" "$work/tree/" /1
  expect_listing "$name $work/tree/" 0 "$dos\\TREE\\*.*" alpha beta

  run_in "$work/here" "$program" "$work/tree/*.TXT" /1
  expect_listing "$name $work/tree/*.TXT" 0 "$dos\\TREE\\*.TXT" alpha
  grep -qi '^ beta ' <<<"$out" && fail "$name $work/tree/*.TXT: the spec was not applied: $out"

  run_in "$work/here" "$program" "$work/tree/alpha.txt" /1
  expect_listing "$name a host file" 0 "$dos\\TREE\\ALPHA.TXT" alpha

  # Options after the path still act: /S sorts by size, smallest first.
  run_in "$work/here" "$program" "$work/tree/*.*" /S /1
  first=$(grep -i '^ \(alpha\|beta\) ' <<<"$out" | head -1 | awk '{print tolower($1)}')
  [ "$first" = beta ] || fail "$name path then /S: not sorted by size: $out"

  # A missing name in an existing directory is a path: "Path not found", exit code 2.
  run_in "$work/here" "$program" "$work/tree/missing"
  [ "$code" -eq 2 ] || fail "$name $work/tree/missing: exit code $code"
  grep -qF "Path not found -   $dos\\TREE\\MISSING\\" <<<"$out" ||
    fail "$name $work/tree/missing: no path error: $out"

  run_in "$work/here" "$program" / /6
  [ "$code" -eq 0 ] || fail "$name /: exit code $code: $err"
  grep -qF ' C:\*.* ' <<<"$out" || fail "$name /: the root was not listed: $out"

  # The path wins over the option letters it also spells; "-" forces options.
  run_in "$work/here" "$program" /etc /6
  [ "$code" -eq 0 ] || fail "$name /etc: exit code $code: $err"
  grep -qF ' C:\ETC\*.* ' <<<"$out" || fail "$name /etc: /etc was not listed: $out"
  run_in "$work/here" "$program" -etc /1
  expect_listing "$name -etc" 0 "$dos\\HERE\\*.*" local

  # Option groups keep their meaning.
  for options in /S /S/R /nr -R3 /1; do
    run_in "$work/here" "$program" $options
    expect_listing "$name $options" 0 "$dos\\HERE\\*.*"
    [ -z "$err" ] || fail "$name $options: stderr: $err"
  done
  run_in "$work/here" "$program" '/?'
  [ "$code" -eq 1 ] || fail "$name /?: exit code $code"
  grep -q 'HELP  REFERENCE' <<<"$out" || fail "$name /?: no help screen: $out"

  # A dot in the working directory's name: a typed name without a dot is still a directory.
  run_in "$work/john.doe" "$program" sub /1
  expect_listing "$name sub from john.doe" 0 "$dos\\JOHN.DOE\\SUB\\*.*" deep
  grep -qi '^ outer ' <<<"$out" && fail "$name sub from john.doe: the working directory was listed: $out"
  run_in "$work/john.doe" "$program" /1
  expect_listing "$name john.doe itself" 0 "$dos\\JOHN.DOE\\*.*" outer sub
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "host path checks passed"
