// The settings block lives in the program's data, right after a marker that appears once in the
// executable file, so that a save can find the block there and rewrite it in the file. The running
// program only reads it: each run copies it into its own state at start-up.

#include <array>
#include <bit>
#include <cstddef>
#include <string>

#include "core/settings.h"
#include "core/settings_marker.h"

namespace dirka {

namespace {

struct SettingsImage {
  char marker[SettingsMarkerLength];
  SettingsRecord block;
};

// Written out byte by byte so that the marker text exists nowhere else in the file. Volatile, so
// that every read takes the bytes the file holds now (a save may have rewritten them since the
// build) rather than the initial values the compiler knows.
[[gnu::used]] const volatile SettingsImage DirkaSettingsImage = {
    {'{', '{', 'd', 'i', 'r', 'k', 'a', '-', 's', 'e', 't', 't',
     'i', 'n', 'g', 's', '-', 'b', 'l', 'o', 'c', 'k', '}', '}'},
    std::bit_cast<SettingsRecord>(DefaultSettingsBytes),
};

}  // namespace

SettingsRecord executableSettingsBlock() {
  const auto* image = reinterpret_cast<const volatile uint8_t*>(&DirkaSettingsImage.block);
  std::array<uint8_t, SettingsBlockSize> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = image[i];
  return std::bit_cast<SettingsRecord>(bytes);
}

std::string settingsMarker() {
  std::string marker(SettingsMarkerLength, ' ');
  for (size_t i = 0; i < marker.size(); ++i) marker[i] = DirkaSettingsImage.marker[i];
  return marker;
}

}  // namespace dirka
