#pragma once
// How a fuzz target reports an input for which an invariant does not hold.

#include <cstdio>
#include <cstdlib>

namespace dirka {

/// Stops the fuzzer with a message: an invariant does not hold for this input.
[[noreturn]] inline void invariantBroken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

/// Stops the fuzzer when `holds` is false.
inline void check(bool holds, const char* what) {
  if (!holds) invariantBroken(what);
}

}  // namespace dirka
