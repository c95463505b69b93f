#include "screen/self_update.h"

#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_marker.h"
#include "platform/platform.h"

namespace dirka {

std::string findOwnExePath() { return process().ownExePath(); }

int writeSettingsBlock(const uint8_t* block, size_t size) {
  return executableFile().writeSettingsBlock(settingsMarker(), block, size);
}

SettingsSaved saveSettings(std::string_view programName) {
  SettingsStore& store = settingsStore();
  const std::string program(programName);
  const std::string path = store.userFilePath(program);
  // Looked at now rather than at start-up: a file another run has saved meanwhile would override
  // a rewritten executable in every later run.
  const bool userFile = store.readUserFile(path, 0).state == UserFileText::State::Read;
  if (!userFile && store.executableRewritable())
    return {writeSettingsBlock(settingsBlockBytes(), SettingsBlockSize), {}};
  return {store.writeUserFile(path, formatSettingsFile(settingsBlock(), program)), store.shownPath(path)};
}

}  // namespace dirka
