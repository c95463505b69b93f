#include "core/truncated_arith.h"

#include <numeric>

namespace dirka {

int64_t truncatedScale(int64_t n, int64_t d, int64_t multiplier, int64_t addHalves) {
  const __int128 numerator = static_cast<__int128>(2) * n * multiplier + static_cast<__int128>(addHalves) * d;
  const __int128 denominator = static_cast<__int128>(2) * d;
  __int128 whole = numerator / denominator;
  const __int128 rest = numerator % denominator;
  if (rest == 0) {
    const int64_t reducedDenominator = d / std::gcd(n, d);
    const bool powerOfTwo = (reducedDenominator & (reducedDenominator - 1)) == 0;
    if (!powerOfTwo) whole -= 1;
  }
  return static_cast<int64_t>(whole);
}

}  // namespace dirka
