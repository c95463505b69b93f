/*
 * Works out the quotient in exact integers, then takes one off those whole results that the
 * truncation would have missed.
 */
#include "core/truncated_arith.h"

namespace dirka {

namespace {

// std::gcd takes no 128-bit operands in standard C++.
__int128 greatestCommonDivisor(__int128 a, __int128 b) {
  while (b != 0) {
    const __int128 rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

}  // namespace

int64_t truncatedScale(__int128 n, __int128 d, int64_t multiplier, int64_t addHalves) {
  const __int128 numerator = 2 * n * multiplier + static_cast<__int128>(addHalves) * d;
  const __int128 denominator = 2 * d;
  __int128 whole = numerator / denominator;
  const __int128 rest = numerator % denominator;
  if (rest == 0) {
    // 1 / 3 x 3 is exactly 1, but 3 is no power of two, so 0 results.
    const __int128 reducedDenominator = d / greatestCommonDivisor(n, d);
    const bool powerOfTwo = (reducedDenominator & (reducedDenominator - 1)) == 0;
    if (!powerOfTwo) whole -= 1;
  }
  return static_cast<int64_t>(whole);
}

}  // namespace dirka
