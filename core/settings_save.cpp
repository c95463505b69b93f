#include "core/settings_save.h"

#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_marker.h"
#include "platform/platform.h"

namespace dirka {

std::string findOwnExePath() { return process().ownExePath(); }

Status writeSettingsBlock(const SettingsRecord& block) {
  const auto bytes = settingsBytes(block);
  return executableFile().writeSettingsBlock(settingsMarker(), bytes.data(), bytes.size());
}

SettingsSaved saveSettings(std::string_view programName, const SettingsRecord& block) {
  SettingsStore& store = settingsStore();
  const std::string program(programName);
  const std::string path = store.userFilePath(program);
  // Looked at now rather than at start-up: a file another run has saved meanwhile would override
  // a rewritten executable in every later run.
  const UserFileText file = store.readUserFile(path, SettingsFileLimit);
  const bool settingsFromFile = file.state == UserFileText::State::Read && !wholeFileProblem(file.text);
  if (!settingsFromFile && store.executableRewritable()) return {writeSettingsBlock(block), {}};
  // A file that is there but was not read as settings (unreadable, binary, too large, not a file)
  // is the user's: it is not replaced.
  if (!settingsFromFile && file.state != UserFileText::State::Missing)
    return {Status(DosError::AccessDenied), store.shownPath(path)};
  return {store.writeUserFile(path, updatedSettingsFile(file.text, block, program)), store.shownPath(path)};
}

}  // namespace dirka
