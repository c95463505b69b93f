#pragma once
// The option letters and device names the command line accepts (also data for the manual's check),
// and what each option letter does to the working settings.

#include <array>
#include <string_view>

#include "core/settings.h"

namespace dirka {

/// Every letter with a meaning in an option argument (letters are taken in either case).
constexpr std::string_view OptionLetters = "?HNSDEOATPCIRKX123456";
/// The device names a "}" argument reaches as devices rather than files (any letter case).
constexpr std::array<std::string_view, 6> DeviceNames = {"NUL", "CON", "PRN", "LPT1", "LPT2", "LPT3"};

/// What an option letter asks for beyond its change to the working settings.
enum class OptionAction { None, HelpScreen, SetupMenu, AlarmMenu };

/// Applies one option letter (either case) to the working settings; letters without a meaning
/// change nothing.
OptionAction applyOptionLetter(char letter, WorkingSettingsRecord& settings);

}  // namespace dirka
