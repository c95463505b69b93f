#pragma once
// The display pieces of an entry: name and extension in the configured letter case, attribute
// letters, and the date and time texts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dirdata/entries.h"
#include "platform/dos_attributes.h"

namespace dirka {

extern std::string DisplayName;  // at most 8
extern std::string DisplayExt;   // always 4
extern const std::array<std::string_view, 13> MonthNames;

void splitDisplayName(const FileEntry& entry);
void applyNameCase();
void writeAttributeLetters(const FileEntry& entry);

std::string yearPiece(uint32_t dateTime);
std::string dayPiece(uint32_t dateTime);
std::string monthNameDate(uint32_t dateTime);
std::string numericDate(uint32_t dateTime);
std::string longTime(uint32_t dateTime);
std::string shortTime(uint32_t dateTime);

inline bool isDirectory(const FileEntry& entry) { return (entry.attribute & DirectoryBit) != 0; }

/// Writes a name or extension piece of the entry: in the directory colour for a directory on the
/// screen, otherwise as plain report text.
void writeNamePiece(std::string_view text, const FileEntry& entry);

}  // namespace dirka
