#pragma once
// The option letters and device names the command line accepts, as data for the manual's check.

#include <array>
#include <string_view>

namespace dirka {

/// Every letter with a meaning in an option argument (letters are taken in either case).
constexpr std::string_view OptionLetters = "?HNSDEOATPCIRKX123456";
/// The device names a "}" argument reaches as devices rather than files (any letter case).
constexpr std::array<std::string_view, 6> DeviceNames = {"NUL", "CON", "PRN", "LPT1", "LPT2", "LPT3"};

}  // namespace dirka
