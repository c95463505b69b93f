#pragma once
// The display pieces of an entry: name and extension in the configured letter case, attribute
// letters, and the date and time texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "platform/dos_attributes.h"

namespace dirka {

class Output;

/// The letter case the settings ask for. initialCapital has no working copy: it is read from the
/// settings block itself.
struct NameCase {
  bool upperCaseNames = false;
  bool initialCapital = false;
  bool upperCaseExtensions = false;
};

/// The name and extension of an entry as a listing shows them.
struct DisplayPieces {
  std::string displayName;  // at most 8
  std::string displayExt;   // always 4
};

/// The letter case of the working settings, with the initial capital from the settings block.
NameCase nameCaseOf(const WorkingSettingsRecord& settings, const SettingsRecord& block);

DisplayPieces splitDisplayName(const FileEntry& entry);
void applyNameCase(DisplayPieces& pieces, const NameCase& nameCase);
void writeAttributeLetters(Output& out, const FileEntry& entry);

std::string yearPiece(uint32_t dateTime);
std::string dayPiece(uint32_t dateTime);
std::string monthNameDate(uint32_t dateTime);
std::string numericDate(uint32_t dateTime);
/// With seconds when the listing is sorted by date or time, where they decide the order.
std::string longTime(uint32_t dateTime, SortKey sortKey);
std::string shortTime(uint32_t dateTime);

inline bool isDirectory(const FileEntry& entry) { return (entry.attribute & DirectoryBit) != 0; }

/// Writes a name or extension piece of the entry: in the directory colour for a directory on the
/// screen, otherwise as plain listing text.
void writeNamePiece(Output& out, std::string_view text, const FileEntry& entry);

}  // namespace dirka
