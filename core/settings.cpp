/*
 * Converts the packed settings block into the typed record a run works with, and into the raw
 * bytes that are stored. Codes are taken over unchecked, so a sort key or format without a named
 * value survives the conversion.
 */
#include "core/settings.h"

namespace dirka {

WorkingSettingsRecord workingSettingsFrom(const SettingsRecord& block) {
  WorkingSettingsRecord w;
  w.sortKey = SortKey{block.sortKey};
  w.forwardOrder = block.forwardOrder != 0;
  w.displayFormat = DisplayFormat{block.displayFormat};
  w.pauseEachScreen = block.pauseEachScreen != 0;
  w.clearScreenFirst = block.clearScreenFirst != 0;
  w.showNotice = block.showNotice != 0;
  w.includeHidden = block.includeHidden != 0;
  w.includeDirectories = block.includeDirectories != 0;
  w.upperCaseNames = block.upperCaseNames != 0;
  w.upperCaseExtensions = block.upperCaseExtensions != 0;
  // 256 becomes 0 and -1 becomes 255.
  w.directoryColourOffset = static_cast<uint8_t>(block.directoryColourOffset);  // the low byte
  w.wasteThreshold = block.wasteThreshold;
  w.freeThreshold = block.freeThreshold;
  w.alarmSound = block.alarmSound != 0;
  w.dividerLines = block.dividerLines != 0;
  w.summaryColourOffset = block.summaryColourOffset;
  w.showSortType = block.showSortType != 0;
  return w;
}

// The cast compiles only while record and array have equal sizes, which the packing ensures.
std::array<uint8_t, SettingsBlockSize> settingsBytes(const SettingsRecord& block) {
  return std::bit_cast<std::array<uint8_t, SettingsBlockSize>>(block);
}

}  // namespace dirka
