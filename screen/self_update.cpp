#include "screen/self_update.h"

#include "core/settings_marker.h"
#include "platform/platform.h"

namespace dirka {

std::string findOwnExePath() { return process().ownExePath(); }

int writeSettingsBlock(const uint8_t* block, size_t size) {
  return executableFile().writeSettingsBlock(settingsMarker(), block, size);
}

}  // namespace dirka
