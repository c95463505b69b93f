#pragma once
// Whole-number results of the program's floating-point formulas. Its 40-bit floating point cuts a
// quotient n / d and then its product with a constant to 40 significant bits, toward zero. For the
// values that occur this equals exact arithmetic except when the exact result is a whole number k
// while n / d in lowest terms has a denominator that is not a power of two: the result is then k - 1.

#include <cstdint>

namespace dirka {

/// The whole part (toward zero) of n / d x multiplier + addHalves / 2, with that truncation; n >= 0, d > 0.
/// n and d may be byte totals past 64 bits (below 2^100); the result must fit in 64 bits.
int64_t truncatedScale(__int128 n, __int128 d, int64_t multiplier, int64_t addHalves = 0);

}  // namespace dirka
