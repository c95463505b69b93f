# Helpers shared by end-to-end tests; sourced, not run.

# Three files whose orders by name, by size and by extension all differ, with one fixed time:
# alpha.txt (100 bytes), beta.dat (3000) and gamma.c (20), in directory $1.
make_three_files() {
  printf '%0100d' 0 >"$1/alpha.txt"
  printf '%03000d' 0 >"$1/beta.dat"
  printf '%020d' 0 >"$1/gamma.c"
  touch -d '2020-03-04 05:06:08' "$1"/*
}
