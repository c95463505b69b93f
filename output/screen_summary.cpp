// The screen's summary: two rows of figures under the closing rule, with the path, the sort label,
// the alarms of the figures past their thresholds and the summary bar.

#include <string>

#include "core/number_text.h"
#include "core/settings.h"
#include "core/text.h"
#include "output/figure_layout.h"
#include "output/screen_output.h"
#include "output/sort_labels.h"
#include "platform/platform.h"
#include "screen/screen_lines.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

constexpr uint8_t PathForeground = 12;  // light red on black on either kind of adapter
constexpr uint8_t PathBackground = 0;
constexpr size_t LongestPathOnRowA = 34;

std::string summaryFigure(ByteTotal value) { return formatGroupedNumber(decimal(value), 11); }

// Every digit counts: a whole directory's count may have more than the table's three.
size_t digitCount(EntryCount count) { return decimal(count).size(); }

bool sumIsOdd(size_t pathLength, EntryCount count) { return (pathLength + digitCount(count)) % 2 == 1; }

std::string makePathText(std::string_view displayPath) {
  const std::string withTail = bounded(std::string(displayPath) + "  ", 64);
  return bounded("  " + withTail, 64);
}

// The count of files, or of directories when only directories were asked for with "*.".
std::string makeCountText(const SummaryFigures& f, size_t pathLength) {
  if (f.directoriesOnly) {
    return decimal(f.directories) + (sumIsOdd(pathLength, f.directories) ? " <Dir>" : "  <Dir>");
  }
  const bool odd = sumIsOdd(pathLength, f.files);
  if (f.files == 1) return decimal(f.files) + (odd ? " File" : "  File");
  return decimal(f.files) + (odd ? "  Files" : " Files");
}

int figureEnd(int start, const std::string& text) { return start + static_cast<int>(text.size()) - 1; }

// Recolours the two summary rows above the cursor from column c to 81 - c with the bar colour of
// the summary colour offset (nothing for offset 0).
void paintSummaryBar(int c, int16_t summaryColourOffset, const Colours& colours, bool colourAdapter) {
  if (summaryColourOffset == 0) return;
  uint8_t barColour = static_cast<uint8_t>((colours.foreground ^ summaryColourOffset) & 7);
  if (barColour == colours.foreground || barColour == colours.background) {
    barColour = static_cast<uint8_t>((colours.directoryColour ^ 1) & 7);
  }
  // Monochrome shows the bar as reverse video; colour replaces the background, keeping the
  // foreground and the blink bit.
  const auto recolour = [barColour, colourAdapter](uint8_t attribute) {
    if (!colourAdapter) return static_cast<uint8_t>(attribute ^ 0x77);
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

// The two-tone alarm, when the alarm sound is on.
void soundAlarm(bool alarmSound) {
  if (!alarmSound) return;
  Console& con = console();
  con.toneOff();
  con.toneOn(660);
  con.delay(10);
  con.toneOn(880);
  con.delay(15);
  con.toneOff();
}

}  // namespace

void ScreenOutput::summary(const SummaryFigures& f, const SummaryFacts& facts) {
  Console& con = console();
  const WorkingSettingsRecord& s = facts.settings;
  const uint8_t foreground = facts_.colours.foreground;
  const uint8_t background = facts_.colours.background;
  // Writes a figure, blinking and with the alarm when it is past its threshold.
  const auto writeFigure = [&](int x, int y, const std::string& text, bool pastThreshold) {
    if (pastThreshold) {
      writeAt(x, y, text, foreground, static_cast<uint8_t>(background + 8));
      soundAlarm(s.alarmSound);
    } else {
      writeAt(x, y, text, foreground, background);
    }
  };
  int c = 2;
  int w = 65;

  // A listing that drew entries has closed with a rule already; otherwise draw it here, so that
  // the row above the cursor is the closing rule from now on.
  if (!listsEntries(s.displayFormat) || (f.files == 0 && f.directories == 0)) {
    writeScreenRule();
    endScreenLine();
  }
  if (indentedLayout(s.displayFormat)) {
    c = 3;
    w = 64;
    writeAt(2, con.cursorRow() - 1, " ", background, background);
    writeAt(79, con.cursorRow() - 1, " ", background, background);
  }
  if (s.showSortType && listsEntries(s.displayFormat)) {
    writeAt(w + 11, con.cursorRow() - 1, " " + shortSortLabel(s.sortKey) + " ", background, foreground & 7);
  }
  con.setAttribute(makeAttribute(foreground, background));

  const int rowA = con.cursorRow();
  const std::string allocated = summaryFigure(f.allocatedBytes);
  writeAt(c, rowA, "Total", foreground, background);
  writeAt(c + 6, rowA, allocated, foreground, background);
  const std::string pathText = makePathText(facts.displayPath);
  const std::string used = summaryFigure(f.usedDiskBytes);
  const int usedColumn = rightFigureColumn(w, static_cast<int>(used.size()));
  writeAt(usedColumn, rowA, used, foreground, background);
  writeAt(w + 11, rowA, "Used", foreground, background);
  endScreenLine();

  const int rowB = con.cursorRow();
  const std::string waste = summaryFigure(f.wasteBytes);
  writeAt(c, rowB, "Waste", foreground, background);
  writeFigure(c + 6, rowB, waste, f.wastePastThreshold);

  const std::string countText = makeCountText(f, pathText.size());
  const std::string freeText = summaryFigure(f.freeBytes);
  const int freeColumn = rightFigureColumn(w, static_cast<int>(freeText.size()));
  const int countColumn = middleColumn(static_cast<int>(countText.size()), figureEnd(c + 6, waste));
  writeAt(countColumn, rowB, countText, foreground, background);

  writeFigure(freeColumn, rowB, freeText, f.freePastThreshold);
  writeAt(w + 11, rowB, "Free", foreground, background);
  endScreenLine();

  if (f.nothingFound) soundAlarm(s.alarmSound);
  paintSummaryBar(c, s.summaryColourOffset, facts_.colours, facts_.colourAdapter);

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

}  // namespace dirka
