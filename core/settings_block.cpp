// The settings block lives in the program's initialised data, right after a marker that appears
// once in the executable file, so that the block can be found and rewritten there.

#include <bit>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/settings_marker.h"

namespace dirka {

namespace {

struct SettingsImage {
  char marker[SettingsMarkerLength];
  SettingsRecord block;
};

// Written out byte by byte so that the marker text exists nowhere else in the file.
[[gnu::used]] SettingsImage DirkaSettingsImage = {
    {'{', '{', 'd', 'i', 'r', 'k', 'a', '-', 's', 'e', 't', 't',
     'i', 'n', 'g', 's', '-', 'b', 'l', 'o', 'c', 'k', '}', '}'},
    std::bit_cast<SettingsRecord>(DefaultSettingsBytes),
};

}  // namespace

SettingsRecord& settingsBlock() { return DirkaSettingsImage.block; }

uint8_t* settingsBlockBytes() { return reinterpret_cast<uint8_t*>(&DirkaSettingsImage.block); }

std::string settingsMarker() { return std::string(DirkaSettingsImage.marker, SettingsMarkerLength); }

void restoreDefaultSettingsBlock() {
  std::memcpy(settingsBlockBytes(), DefaultSettingsBytes, SettingsBlockSize);
}

}  // namespace dirka
