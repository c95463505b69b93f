#!/usr/bin/env bash
# Installs what building and testing DIRKA needs on Debian 12.
set -euo pipefail
packages=(build-essential cmake ninja-build git libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev tmux time cups cups-client valgrind groff-base man-db
  file dpkg-dev clang-format clang-tidy)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
