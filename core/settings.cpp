#include "core/settings.h"

#include "core/run_sequence.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

WorkingSettingsRecord WorkingSettings;
bool SetupRequested = false;
uint8_t Foreground = 7;
uint8_t Background = 0;
uint8_t DirectoryColour = 8;

namespace {

// Reads the colour of the cell at column 2 of the row above the cursor (the prompt's colour at
// start-up) and puts the cursor back at column 1 of its row.
uint8_t readScreenColour() {
  Console& c = console();
  c.moveCursor(2, c.cursorRow() - 1);
  const uint8_t attribute = c.attributeAtCursor();
  c.moveCursor(1, c.cursorRow() + 1);
  return attribute;
}

void splitConsoleColours() {
  const uint8_t attribute = console().attribute();
  Background = (attribute >> 4) & 7;
  Foreground = attribute & 0x0F;
}

void copyBlockToWorkingSettings() {
  const SettingsRecord& block = settingsBlock();
  WorkingSettingsRecord& w = WorkingSettings;
  w.sortKey = block.sortKey;
  w.forwardOrder = block.forwardOrder != 0;
  w.displayFormat = block.displayFormat;
  w.pauseEachScreen = block.pauseEachScreen != 0;
  w.clearScreenFirst = block.clearScreenFirst != 0;
  w.showNotice = block.showNotice != 0;
  w.includeHidden = block.includeHidden != 0;
  w.includeDirectories = block.includeDirectories != 0;
  w.upperCaseNames = block.upperCaseNames != 0;
  w.upperCaseExtensions = block.upperCaseExtensions != 0;
  w.directoryColourOffset = static_cast<uint8_t>(block.directoryColourOffset);  // the low byte
  w.wasteThreshold = block.wasteThreshold;
  w.freeThreshold = block.freeThreshold;
  w.alarmSound = block.alarmSound != 0;
  w.dividerLines = block.dividerLines != 0;
  w.summaryColourOffset = block.summaryColourOffset;
  w.showSortType = block.showSortType != 0;
}

}  // namespace

void loadWorkingSettings() {
  Console& c = console();
  c.setAttribute(readScreenColour() & 0x7F);

  ExpandedPath.clear();
  TargetDriveDirectory.clear();
  TargetDrive.clear();
  AllocatedBytes = 0;
  TotalFileBytes = 0;
  FileCount = 0;

  c.setRetraceWait(settingsBlock().snowCheck != 0);
  splitConsoleColours();

  if (!ColourAdapter) {
    const uint8_t f = c.attribute() & 0x0F;
    if (f >= 1 && f <= 7) {
      c.setAttribute(0x07);
    } else if (f != 8) {
      c.setAttribute(0x70);
    }
    splitConsoleColours();
  }

  copyBlockToWorkingSettings();

  const uint8_t offset = WorkingSettings.directoryColourOffset;
  DirectoryColour = offset == 0 ? Foreground : static_cast<uint8_t>(Background + offset);
  SetupRequested = false;

  if (!ColourAdapter) {
    c.setAttribute(c.attribute() & 0x77);
    splitConsoleColours();
  }
}

}  // namespace dirka
