# Helpers shared by end-to-end tests; sourced, not run.

# Three files whose orders by name, by size and by extension all differ, with one fixed time:
# alpha.txt (100 bytes), beta.dat (3000) and gamma.c (20), in directory $1.
make_three_files() {
  printf '%0100d' 0 >"$1/alpha.txt"
  printf '%03000d' 0 >"$1/beta.dat"
  printf '%020d' 0 >"$1/gamma.c"
  touch -d '2020-03-04 05:06:08' "$1"/*
}

# The order in which report $1 lists the three files of make_three_files, as "GAMMA BETA ALPHA".
order() { grep -oiE 'alpha|beta|gamma' "$1" | tr 'a-z' 'A-Z' | tr '\n' ' ' | sed 's/ $//'; }

# The names in directory $1 besides those that match the extended pattern $2 whole, on one line.
others() { (cd "$1" && ls -A | grep -vxE "$2" | tr '\n' ' '); }

# Configures and builds the Release tree $2 of the sources in $1 (kept between runs, so that a
# later run only rebuilds what changed), packs it into directory $3 with its output in file $4,
# and prints the path of the package; fails when a step fails.
build_release_deb() {
  local generator=()
  command -v ninja >/dev/null && [ ! -f "$2/CMakeCache.txt" ] && generator=(-G Ninja)
  cmake -S "$1" -B "$2" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DDIRKA_TESTS=OFF >"$4" 2>&1 &&
    cmake --build "$2" -j "$(nproc)" >>"$4" 2>&1 &&
    cpack -G DEB --config "$2/CPackConfig.cmake" -B "$3" >>"$4" 2>&1 || return 1
  find "$3" -maxdepth 1 -name 'dirka_*.deb' | head -1
}

# run_in DIRECTORY PROGRAM ARGS...: runs the program there with no input; leaves standard output in
# $out, standard error in $err (through the file $work/err) and the exit code in $code.
run_in() {
  local dir=$1
  shift
  out=$(cd "$dir" && timeout 20 "$@" </dev/null 2>"$work/err")
  code=$?
  err=$(cat "$work/err")
}
