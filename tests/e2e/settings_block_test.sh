#!/usr/bin/env bash
# Each built program carries the settings marker exactly once, followed by the fresh 25-byte block.
set -u

# Built from two pieces so that this script does not hold the marker itself.
marker='{{dirka-'
marker+='settings-block}}'
fresh='04 00 04 00 00 01 00 01 01 00 03 00 00 01 01 01 01 08 00 32 00 0a 00 01 01'

failed=0
for program in "$DIRKA" "$DIRKA_ACROSS"; do
  offsets=$(LC_ALL=C grep -a -b -o -F -- "$marker" "$program" | cut -d: -f1)
  count=$(printf '%s' "$offsets" | grep -c .)
  if [[ $count -ne 1 ]]; then
    echo "FAIL $program: the marker appears $count times, expected once"
    failed=1
    continue
  fi
  block=$(od -An -tx1 -v -j $((offsets + ${#marker})) -N 25 "$program" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  if [[ $block != "$fresh" ]]; then
    echo "FAIL $program: block after the marker"
    echo "  expected: $fresh"
    echo "  found:    $block"
    failed=1
  fi
done
exit $failed
