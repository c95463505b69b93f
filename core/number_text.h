#pragma once
// The number texts the listing and the summary are built from.

#include <string>
#include <string_view>

namespace dirka {

/// Decimal text of a number, up to the width of the byte totals.
std::string decimal(__int128 value);
/// The digits with "," between groups of three, then spaces in front up to width.
std::string formatGroupedNumber(std::string_view digits, int width);
/// Text right-aligned in a field of the width (never cut).
std::string rightAligned(std::string_view text, int width);

}  // namespace dirka
