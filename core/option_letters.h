#pragma once
// The option letters and long options the command line accepts (also data for the checks of the
// manual and the completions), and what each option letter does to the working settings. The
// device names are in platform/device_names.h.

#include <array>
#include <optional>
#include <string_view>

#include "core/settings.h"

namespace dirka {

/// Every letter with a meaning in an option argument (letters are taken in either case).
constexpr std::string_view OptionLetters = "?HNSDEOATPCIRKX123456";

/// The long options, each of them only as a whole argument.
enum class LongOption { Help, Version, Settings, Whole };

struct LongOptionWord {
  std::string_view word;
  LongOption option;
};

/// Every long option the programs know; an argument beginning with "--" that is none of them is
/// an error.
inline constexpr std::array<LongOptionWord, 4> LongOptions = {{
    {"--help", LongOption::Help},
    {"--version", LongOption::Version},
    {"--settings", LongOption::Settings},
    {"--whole", LongOption::Whole},
}};

/// The argument that ends the options: every later one is a path or a device.
inline constexpr std::string_view EndOfOptions = "--";

/// Whether an argument is written as a long option ("--" and at least one more character).
constexpr bool looksLikeLongOption(std::string_view argument) {
  return argument.size() > 2 && argument.starts_with("--");
}

/// The long option an argument names, if it names one.
constexpr std::optional<LongOption> longOptionNamed(std::string_view argument) {
  for (const LongOptionWord& known : LongOptions) {
    if (known.word == argument) return known.option;
  }
  return std::nullopt;
}

/// What an option letter asks for beyond its change to the working settings.
enum class OptionAction { None, HelpScreen, SetupMenu, AlarmMenu };

/// Applies one option letter (either case) to the working settings; letters without a meaning
/// change nothing.
OptionAction applyOptionLetter(char letter, WorkingSettingsRecord& settings);

}  // namespace dirka
