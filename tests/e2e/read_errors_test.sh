#!/usr/bin/env bash
# Directories that cannot be read whole, on a small ext4 image made here and mounted through a
# loop device: a directory block of garbage (read in one pass, read in stretches by threads, on the
# way to the listed directory, above the working directory) and an entry whose inode is cleared.
# Each ends with the error report and exit code 2, never with a part of the directory and 0.
# Skipped where the image cannot be made or mounted (not root, no loop devices, no e2fsprogs).
set -u
export TZ=UTC LC_ALL=C
unset DIRKA_DRIVES NO_COLOR
: "${DIRKA:?DIRKA must name the built program}"

skip() {
  echo "skipped: $*"
  exit 77
}
for tool in mkfs.ext4 debugfs mount umount; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/dkreaderrXXXXXX")
work=$(cd "$work" && pwd)
image=$work/disk.img
mnt=$work/mnt
mkdir "$mnt"
cleanup() {
  mountpoint -q "$mnt" && umount "$mnt"
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# 1 KiB blocks make a directory of a few hundred names span many blocks; metadata checksums make
# a block of garbage a read error ("Bad message") rather than names of garbage.
truncate -s 48M "$image"
mkfs.ext4 -q -F -b 1024 -N 32768 -O metadata_csum,dir_index "$image" >"$work/mkfs.log" 2>&1 ||
  skip "mkfs.ext4 failed: $(cat "$work/mkfs.log")"
mount -o loop,errors=continue "$image" "$mnt" 2>"$work/mount.log" ||
  skip "the image cannot be mounted here: $(cat "$work/mount.log")"

# small: 600 names in one pass; big: 24,000 names, some 1.5 MiB of records, large enough to be
# read in stretches; inodes: three files; fine: a directory left whole.
for spec in small:600 big:24000 inodes:3 fine:3; do
  dir=$mnt/${spec%%:*}
  mkdir "$dir"
  for ((i = 0; i < ${spec##*:}; i++)); do : >"$dir/a long name for entry number $i.txt"; done
done
mkdir "$mnt/small/Sub folder"
: >"$mnt/small/Sub folder/inside.txt"
umount "$mnt"

# The physical number of a leaf block of directory $1 in the middle of its hash order, one that
# does not hold the name $2 (so that the name can still be looked up).
middle_leaf() {
  debugfs -R "htree /$1" "$image" 2>/dev/null | awk -v keep="$2" '
    /^Reading directory block/ { phys = $NF; blocks[++n] = phys }
    index($0, keep) { kept = phys }
    END {
      m = 0
      for (i = 1; i <= n; i++) if (blocks[i] != kept) others[++m] = blocks[i]
      if (m > 0) print others[int((m + 1) / 2)]
    }'
}
for dir in small big; do
  block=$(middle_leaf "$dir" "Sub folder")
  [ -n "$block" ] || skip "debugfs lists no leaf block of /$dir"
  # A block of the same garbage every run.
  yes 'garbage in a directory block' | head -c 1024 |
    dd of="$image" bs=1024 seek="$block" count=1 conv=notrunc status=none
done
debugfs -w -R "clri \"/inodes/a long name for entry number 1.txt\"" "$image" >/dev/null 2>&1 ||
  skip "debugfs cannot clear an inode"
mount -o loop,errors=continue "$image" "$mnt" 2>"$work/mount.log" ||
  skip "the changed image cannot be mounted: $(cat "$work/mount.log")"
if ls -U "$mnt/small" >/dev/null 2>&1; then skip "the block of garbage reads as a directory"; fi

# listed NAME DIR ARGS...: runs the program in DIR with ARGS, stdout and stderr into $work/NAME.*
listed() {
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && timeout 60 "$DIRKA" "$@" /1 </dev/null >"$work/$name.out" 2>"$work/$name.err")
  code=$?
}

# expect_error NAME LABEL WORDS: run NAME failed with the disk read error report and WORDS on stderr.
expect_error() {
  local out=$work/$1.out err=$work/$1.err label=$2 words=$3
  [ "$code" -eq 2 ] || fail "$label: exit $code, not 2: $(cat "$err")"
  grep -q '^ Error # 100$' "$out" || fail "$label: no error 100: $(cat "$out")"
  grep -q '^ Disk read error -  ' "$out" || fail "$label: no disk read error in the report"
  grep -q ' Files$\| Free$' "$out" && fail "$label: a summary was written"
  grep -q "^dirka: C:.*: $words\$" "$err" || fail "$label: standard error says: $(cat "$err")"
}

listed fine "$mnt" fine
[ "$code" -eq 0 ] || fail "a whole directory on the image: exit $code: $(cat "$work/fine.err")"

listed small "$mnt" small
expect_error small "a directory with a bad block" "disk read error"

# In stretches when there are processors for threads; on one processor this is one pass too.
listed big "$mnt" big
expect_error big "a large directory with a bad block" "disk read error"

listed through "$mnt" "small/Sub folder"
expect_error through "a directory below one with a bad block" "bad message"

listed below "$mnt/small/Sub folder"
expect_error below "a working directory below one with a bad block" "bad message"

listed inodes "$mnt" inodes
expect_error inodes "a directory with an entry whose inode is cleared" "disk read error"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "read errors: all passed"
