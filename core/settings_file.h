#pragma once
// The per-user settings file: one "name = value" line per field of the settings block, with the
// block's field names, "#" comments, booleans as yes/no and numbers in decimal. Reading lays the
// file's good lines over a base block; every bad line is reported and leaves its field as it was.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace dirka {

/// One field of the block as the file names it. Numbers accept what the menus can store.
struct SettingsField {
  std::string_view name;
  size_t offset;
  bool boolean;
  int lowest;
  int highest;
};

constexpr size_t SettingsFieldCount = 19;
/// Every field, in the block's order.
const std::array<SettingsField, SettingsFieldCount>& settingsFields();

/// A file larger than this is not a settings file someone wrote (a complete one is under 2 KB).
constexpr size_t SettingsFileLimit = size_t{64} * 1024;

struct SettingsFileProblem {
  int line;  // 0 for the whole file
  std::string what;
};

/// The one setting that only the file holds, not the block: list every matching entry, sorted
/// (as --whole asks). The menus never change it.
constexpr std::string_view WholeDirectoryName = "wholeDirectory";

struct ParsedSettings {
  SettingsRecord block;
  std::array<bool, SettingsFieldCount> fromFile{};
  std::vector<SettingsFileProblem> problems;
  /// The line that set each field, 0 where the file did not.
  std::array<int, SettingsFieldCount> lines{};
  /// wholeDirectory as the file sets it (no when it does not), and its line (0 when none).
  bool wholeDirectory = false;
  int wholeDirectoryLine = 0;
};

/// The problem that makes `text` no settings file at all: over SettingsFileLimit bytes, or with
/// control bytes (a binary file).
std::optional<SettingsFileProblem> wholeFileProblem(std::string_view text);

/// Lays `text` over `base`. A file over SettingsFileLimit bytes or with control bytes (a binary
/// file) is ignored as a whole, with one problem for the file.
ParsedSettings parseSettingsFile(std::string_view text, const SettingsRecord& base);

/// The file the menus write: a first comment line naming the program, then every field.
std::string formatSettingsFile(const SettingsRecord& block, std::string_view program);

/// The file `text` (a settings file) with the values of `block`: each field's value is changed on
/// the line the reader takes it from, and only where it differs; fields without a line are
/// appended, with the file's line end. Comments, blank lines, unknown and bad lines and their
/// order stay as they were. An empty file becomes formatSettingsFile's.
std::string updatedSettingsFile(std::string_view text, const SettingsRecord& block, std::string_view program);

/// The effective settings in the file's format, each line saying where its value came from.
std::string formatEffectiveSettings(const ParsedSettings& settings, std::string_view program,
                                    std::string_view filePath, std::string_view exePath);

}  // namespace dirka
