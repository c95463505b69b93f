#pragma once
// The one table of device names: a "}" argument with one of these names (any letter case) reaches
// a device rather than a file. The manual's device list is checked against it.

#include <array>
#include <string_view>

namespace dirka {

constexpr std::array<std::string_view, 6> DeviceNames = {"NUL", "CON", "PRN", "LPT1", "LPT2", "LPT3"};

/// What a report name reaches: a file, the null device, the console or the first printer.
enum class DeviceKind { File, Null, Console, Printer };

/// The kind of the device an upper-cased name reaches (File for any other name).
constexpr DeviceKind deviceKind(std::string_view upperCasedName) {
  if (upperCasedName == DeviceNames[0]) return DeviceKind::Null;
  if (upperCasedName == DeviceNames[1]) return DeviceKind::Console;
  for (size_t i = 2; i < DeviceNames.size(); ++i) {
    if (upperCasedName == DeviceNames[i]) return DeviceKind::Printer;
  }
  return DeviceKind::File;
}

}  // namespace dirka
