#!/usr/bin/env bash
# Installs the Debian 12 packages DIRKA needs.
#   scripts/install-deps.sh          building, packing and running: compiler, CMake, Ninja, file (for
#                                    cpack -G DEB), lp for printing
#   scripts/install-deps.sh --test   and everything the tests, fuzz targets and micro benchmarks need
#                                    (acl and attr for the ACL and attribute checks)
#   scripts/install-deps.sh --bench  and what bench/run.sh needs beyond the build: libfuse3, fuse3
#                                    and pkg-config for its slow file system (the tests never use
#                                    them); both flags may be given
set -euo pipefail
packages=(build-essential cmake ninja-build file cups-client)
test_packages=(git libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev tmux time cups acl attr
  valgrind groff-base man-db dpkg-dev lintian devscripts zsh clang-format clang-tidy e2fsprogs)
bench_packages=(libfuse3-dev fuse3 pkg-config)
for flag in "$@"; do
  case "$flag" in
    --test) packages+=("${test_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    *) echo "usage: $0 [--test] [--bench]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root, or install sudo, to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
