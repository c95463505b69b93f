#!/usr/bin/env bash
# Each source folder is a layer and includes only headers of its own folder or of the layers below
# it: platform -> core -> dirdata, screen -> output -> listing, summary -> app -> builds. Folders of
# one rank (dirdata and screen, listing and summary) do not include each other either.
set -u
root=$(cd "${TESTS_DIR:?TESTS_DIR must name the tests directory}/.." && pwd)
declare -A rank=([platform]=0 [core]=1 [dirdata]=2 [screen]=2 [output]=3 [listing]=4 [summary]=4
  [app]=5 [builds]=6)
failures=0
for folder in "${!rank[@]}"; do
  [ -d "$root/$folder" ] || { echo "FAIL: the layer folder $folder is missing"; failures=$((failures + 1)); continue; }
  while IFS=: read -r file _ line; do
    included=$(sed -n 's/^#include "\([a-z_]*\)\/.*/\1/p' <<<"$line")
    [ -n "$included" ] && [ -n "${rank[$included]:-}" ] || continue
    [ "$included" = "$folder" ] && continue
    if [ "${rank[$included]}" -ge "${rank[$folder]}" ]; then
      echo "FAIL: ${file#"$root"/} ($folder) includes $included: $line"
      failures=$((failures + 1))
    fi
  done < <(grep -rn '^#include "' "$root/$folder" --include='*.h' --include='*.cpp')
done
# Nothing above the platform layer includes a system header of the host.
if hits=$(grep -rnE '^#include <(unistd|fcntl|dirent|termios|signal|poll|pwd)\.h>|^#include <sys/' \
  "$root"/{core,dirdata,screen,output,listing,summary,app} --include='*.h' --include='*.cpp'); then
  echo "FAIL: POSIX headers above platform/:"$'\n'"$hits"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "layers: every include points down"
[ "$failures" -eq 0 ]
