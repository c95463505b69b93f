#include "listing/column_cells.h"

#include <string>

#include "core/command_line.h"
#include "core/settings.h"
#include "listing/channels.h"
#include "listing/entry_fields.h"
#include "listing/listing_build.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

constexpr char Divider = static_cast<char>(179);
constexpr char Join = static_cast<char>(193);
const DirTagPair ThreeColumnDirTag = {"   <DIR>", "   <Dir>"};

/// The spaces that fill DisplayName up to 8 characters.
void padName() { reportWrite(std::string(8 - DisplayName.size(), ' ')); }

/// The three-column size: 8 columns, no separators.
std::string threeColumnSize(const FileEntry& entry) {
  return isDirectory(entry) ? std::string(dirTag(ThreeColumnDirTag)) : rightAligned(decimal(entry.size), 8);
}

}  // namespace

bool screenDividers() { return !Redirected && WorkingSettings.dividerLines; }
bool pagingOn() { return WorkingSettings.pauseEachScreen && !Redirected; }
int pageLength() { return LastRow; }

bool closesAtPageEnd(int i, int columns) {
  if (i % (columns * pageLength()) != 0 || !pagingOn()) return false;
  if (i == FileCount) return true;
  if (pauseForKey()) return true;
  endReportLine();
  return false;
}

// With dividers the size field gains a column, so the divider in column 40 keeps the line at 79.
void writeTwoColumnCell(const FileEntry& entry) {
  splitDisplayName(entry);
  reportWrite(" ");
  applyNameCase();
  writeNamePiece(DisplayName, entry);
  padName();
  writeNamePiece(DisplayExt, entry);
  writePadding(DisplayExt, 5);
  const std::string widening = screenDividers() ? " " : "";
  if (isDirectory(entry)) {
    reportWrite(dirTag(listingBuild().twoColumnDirTag) + widening);
  } else {
    reportWrite(rightAligned(decimal(entry.size), 8) + " " + widening);
  }
  reportWrite(numericDate(entry.dateTime) + " " + shortTime(entry.dateTime));
}

void writeTwoColumnSeparator() {
  if (screenDividers()) {
    screenWrite(std::string(1, Divider));
  } else {
    reportWrite("   ");
  }
}

void writeThreeColumnCell(const FileEntry& entry, ThreeColumnCell cell) {
  splitDisplayName(entry);
  applyNameCase();
  if (cell == ThreeColumnCell::Left) {
    reportWrite(" ");
    writeNamePiece(" " + DisplayName, entry);
  } else {
    writeNamePiece(DisplayName, entry);
  }
  padName();
  writeNamePiece(DisplayExt, entry);
  reportWrite("  " + threeColumnSize(entry));
}

void writeThreeColumnSeparator() {
  if (screenDividers()) {
    screenWrite(std::string("  ") + Divider + "  ");
  } else {
    reportWrite("     ");
  }
}

void writeFiveColumnCell(const FileEntry& entry) {
  splitDisplayName(entry);
  applyNameCase();
  writeNamePiece("  " + DisplayName, entry);
  padName();
  writeNamePiece(DisplayExt, entry);
  writePadding(DisplayExt, 5);
}

// After the fifth cell of a screen line the cursor is in column 80, so the space written there
// carries it to the next line without a line end.
void writeFiveColumnSeparator() {
  if (screenDividers() && console().cursorColumn() < 66) {
    screenWrite(std::string(1, Divider));
  } else {
    reportWrite(" ");
  }
}

void writeColumnClosing(std::initializer_list<int> joinColumns) {
  if (Redirected) {
    writePrintedRule();
    return;
  }
  writeScreenRule();
  if (WorkingSettings.dividerLines) {
    for (const int column : joinColumns) {
      writeAt(column, console().cursorRow(), std::string(1, Join), Foreground, Background);
    }
  }
  endScreenLine();
}

}  // namespace dirka
