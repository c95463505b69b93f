#pragma once
// The option letters the command line accepts (also data for the manual's check), and what each
// option letter does to the working settings. The device names are in platform/device_names.h.

#include <string_view>

#include "core/settings.h"

namespace dirka {

/// Every letter with a meaning in an option argument (letters are taken in either case).
constexpr std::string_view OptionLetters = "?HNSDEOATPCIRKX123456";

/// What an option letter asks for beyond its change to the working settings.
enum class OptionAction { None, HelpScreen, SetupMenu, AlarmMenu };

/// Applies one option letter (either case) to the working settings; letters without a meaning
/// change nothing.
OptionAction applyOptionLetter(char letter, WorkingSettingsRecord& settings);

}  // namespace dirka
