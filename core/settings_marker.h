#pragma once
// The marker that precedes the settings block in the executable file.

#include <cstddef>
#include <string>

namespace dirka {

constexpr size_t SettingsMarkerLength = 24;

/// The marker bytes, read from the running image (so the code holds no second copy of them).
std::string settingsMarker();

}  // namespace dirka
