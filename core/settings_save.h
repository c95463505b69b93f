#pragma once
// Finding the program's own executable, rewriting the settings block inside it, and choosing
// between it and the user's settings file when the menus save.

#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/result.h"

namespace dirka {

std::string findOwnExePath();
/// Writes the block into the executable file after its marker; on failure the file is unchanged.
Status writeSettingsBlock(const SettingsRecord& block);

struct SettingsSaved {
  Status error;           // on failure the place saved to is unchanged
  std::string shownPath;  // the user's settings file as shown to the user; empty for the executable
};

/// Saves the block where this run's settings come from: into the user's settings file
/// when one was read (changing only the values of its lines, see updatedSettingsFile); else into
/// the executable when this user may rewrite it; else into a new user's settings file (named after
/// the program). A file the package manager owns is thus never changed, and neither is a file in
/// the settings file's place that was not read as one (unreadable, binary, too large): that save
/// fails.
SettingsSaved saveSettings(std::string_view programName, const SettingsRecord& block);

}  // namespace dirka
