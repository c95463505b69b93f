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

# Configures and builds plain (unsanitized) programs of the sources in $1 in the Debug tree $2, with
# the output in file $3; the targets are the rest of the arguments. The sanitizer builds under test
# cannot run under valgrind, nor under tight limits on descriptors or memory (their checks need
# descriptors and address space of their own). Prints the output's end when a step fails.
build_plain_programs() {
  local source=$1 tree=$2 log=$3
  shift 3
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if ! timeout 240 cmake -S "$source" -B "$tree" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DDIRKA_TESTS=OFF -DDIRKA_SANITIZE=OFF >"$log" 2>&1 ||
    ! timeout 240 cmake --build "$tree" -j "$(nproc)" --target "$@" >>"$log" 2>&1; then
    tail -30 "$log"
    return 1
  fi
}
