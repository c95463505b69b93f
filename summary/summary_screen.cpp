#include <string>

#include "core/settings.h"
#include "core/text.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "platform/platform.h"
#include "screen/text_screen.h"
#include "summary/figure_layout.h"
#include "summary/summary.h"
#include "summary/summary_forms.h"

namespace dirka {

namespace {

constexpr uint8_t PathForeground = 12;  // light red on black on either kind of adapter
constexpr uint8_t PathBackground = 0;
constexpr size_t LongestPathOnRowA = 34;

std::string summaryFigure(ByteTotal value) { return formatGroupedNumber(decimal(value), 11); }

int digitCount(int count) { return count < 10 ? 1 : (count < 100 ? 2 : 3); }

bool sumIsOdd(size_t pathLength, int count) { return (pathLength + digitCount(count)) % 2 == 1; }

std::string makePathText() {
  const std::string withTail = bounded(DisplayPath + "  ", 64);
  return bounded("  " + withTail, 64);
}

// The count of files, or of directories when only directories were asked for with "*.".
std::string makeCountText(size_t pathLength) {
  const WorkingSettingsRecord& s = WorkingSettings;
  if (FileCount == 0 && s.includeDirectories && DirCount > 0 && FileSpec.ends_with("*.")) {
    FileSpec = "*.";
    return decimal(DirCount) + (sumIsOdd(pathLength, DirCount) ? " <Dir>" : "  <Dir>");
  }
  const bool odd = sumIsOdd(pathLength, FileCount);
  if (FileCount == 1) return decimal(FileCount) + (odd ? " File" : "  File");
  return decimal(FileCount) + (odd ? "  Files" : " Files");
}

// Writes a figure, blinking and with the alarm when it is past its threshold.
void writeFigure(int x, int y, const std::string& text, bool pastThreshold) {
  if (pastThreshold) {
    writeAt(x, y, text, Foreground, static_cast<uint8_t>(Background + 8));
    soundAlarm();
  } else {
    writeAt(x, y, text, Foreground, Background);
  }
}

int figureEnd(int start, const std::string& text) { return start + static_cast<int>(text.size()) - 1; }

}  // namespace

void printScreenSummary() {
  Console& con = console();
  const WorkingSettingsRecord& s = WorkingSettings;
  int c = 2;
  int w = 65;

  // A listing that drew entries has closed with a rule already; otherwise draw it here, so that
  // the row above the cursor is the closing rule from now on.
  if (!listsEntries(s.displayFormat) || (FileCount == 0 && DirCount == 0)) {
    writeScreenRule();
    endScreenLine();
  }
  if (indentedLayout(s.displayFormat)) {
    c = 3;
    w = 64;
    writeAt(2, con.cursorRow() - 1, " ", Background, Background);
    writeAt(79, con.cursorRow() - 1, " ", Background, Background);
  }
  if (s.showSortType && listsEntries(s.displayFormat)) {
    writeAt(w + 11, con.cursorRow() - 1, " " + shortSortLabel(s.sortKey) + " ", Background, Foreground & 7);
  }
  con.setAttribute(makeAttribute(Foreground, Background));

  const int rowA = con.cursorRow();
  const std::string allocated = summaryFigure(AllocatedBytes);
  writeAt(c, rowA, "Total", Foreground, Background);
  writeAt(c + 6, rowA, allocated, Foreground, Background);
  const std::string pathText = makePathText();
  const std::string used = summaryFigure(UsedDiskBytes);
  const int usedColumn = rightFigureColumn(w, static_cast<int>(used.size()));
  writeAt(usedColumn, rowA, used, Foreground, Background);
  writeAt(w + 11, rowA, "Used", Foreground, Background);
  endScreenLine();

  const int64_t usedShare = usedPercent(TotalFileBytes, AllocatedBytes);
  AllocatedBytes -= TotalFileBytes;  // the waste from here on
  const int rowB = con.cursorRow();
  const std::string waste = summaryFigure(AllocatedBytes);
  writeAt(c, rowB, "Waste", Foreground, Background);
  writeFigure(c + 6, rowB, waste, 100 - usedShare > s.wasteThreshold && usedShare > 0);

  const std::string countText = makeCountText(pathText.size());
  const std::string freeText = summaryFigure(diskFreeBytes());
  const int freeColumn = rightFigureColumn(w, static_cast<int>(freeText.size()));
  const int countColumn = middleColumn(static_cast<int>(countText.size()), figureEnd(c + 6, waste));
  writeAt(countColumn, rowB, countText, Foreground, Background);

  const int64_t freeShare = freePercent(diskFreeBytes(), diskTotalBytes());
  writeFigure(freeColumn, rowB, freeText, s.freeThreshold > freeShare);
  writeAt(w + 11, rowB, "Free", Foreground, Background);
  endScreenLine();

  if (FileCount == 0 && FileSpec != "*.") soundAlarm();  // nothing was found
  paintSummaryBar(c, w);

  // Rows A and B may have scrolled up with the line ends: place the path from the cursor row. It
  // goes on the rule's row when it is long or when wide figures leave no room for it on row A.
  const int pathLength = static_cast<int>(pathText.size());
  const int pathColumn = middleColumn(pathLength, figureEnd(c + 6, allocated));
  if (pathText.size() > LongestPathOnRowA || !fitsBefore(pathColumn, pathLength, usedColumn)) {
    centreText(con.cursorRow() - 3, pathText, PathForeground, PathBackground);
  } else {
    writeAt(pathColumn, con.cursorRow() - 2, pathText, PathForeground, PathBackground);
  }
  con.moveCursor(1, con.cursorRow());
}

void paintSummaryBar(int c, [[maybe_unused]] int w) {
  const int16_t offset = WorkingSettings.summaryColourOffset;
  if (offset == 0) return;
  uint8_t barColour = static_cast<uint8_t>((Foreground ^ offset) & 7);
  if (barColour == Foreground || barColour == Background) {
    barColour = static_cast<uint8_t>((DirectoryColour ^ 1) & 7);
  }
  // Monochrome shows the bar as reverse video; colour replaces the background, keeping the
  // foreground and the blink bit.
  const auto recolour = [barColour](uint8_t attribute) {
    if (!ColourAdapter) return static_cast<uint8_t>(attribute ^ 0x77);
    return static_cast<uint8_t>((attribute & 0x8F) ^ (barColour * 16));
  };
  Console& con = console();
  CellGrid& grid = con.grid();
  for (int y = con.cursorRow() - 2; y < con.cursorRow(); ++y) {
    for (int x = c; x <= 81 - c; ++x) {
      TextCell cell = grid.cell(x, y);
      cell.attribute = recolour(cell.attribute);
      grid.set(x, y, cell);
    }
  }
}

void soundAlarm() {
  if (!WorkingSettings.alarmSound) return;
  Console& con = console();
  con.toneOff();
  con.toneOn(660);
  con.delay(10);
  con.toneOn(880);
  con.delay(15);
  con.toneOff();
}

}  // namespace dirka
