#pragma once
// The user's settings file in a run: laid over the executable's block at start-up, and shown with
// the executable's values by --settings.

#include <string>
#include <string_view>

#include "core/settings.h"

namespace dirka {

/// What the user's settings file gives a run: the block with the file laid over it, and the
/// setting only the file holds.
struct UserSettings {
  SettingsRecord block;
  bool wholeDirectory = false;
};

/// The block with the settings file of the program with this name, when there is one, laid over
/// it. Every problem in the file is told in one line naming the file and the line; its fields keep
/// the block's values.
UserSettings loadUserSettings(std::string_view programName, const SettingsRecord& block);

/// Where the sort key of 0 that makes every run fail came from (the line of the user's settings
/// file, or the executable) and how to change it, for the failure line on standard error;
/// `command` is the program as the user runs it.
std::string zeroSortKeyOrigin(std::string_view programName, std::string_view command);

/// Writes the effective settings (the run's block) in the file's format, each with where it came
/// from, and ends the run as an answer (exit code 0).
[[noreturn]] void showEffectiveSettings(std::string_view programName, const SettingsRecord& block);

}  // namespace dirka
