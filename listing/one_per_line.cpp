#include "core/command_line.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "listing/channels.h"
#include "listing/column_cells.h"
#include "listing/entry_fields.h"
#include "listing/layouts.h"
#include "listing/listing_build.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

void writeEntryLine(const FileEntry& entry) {
  const ListingBuild& build = listingBuild();
  splitDisplayName(entry);
  applyNameCase();
  reportWrite(" ");
  writeNamePiece(DisplayName, entry);
  writePadding(DisplayName, 9);
  writeNamePiece(DisplayExt, entry);
  writePadding(DisplayExt, 5);
  writeAttributeLetters(entry);
  reportWrite(isDirectory(entry) ? std::string(dirTag(build.onePerLineDirTag)) : build.onePerLineSize(entry));
  reportWrite(build.onePerLineDate(entry.dateTime) + "  ");
  reportWrite(longTime(entry.dateTime) + "  ");
  endReportLine();
}

}  // namespace

void listOnePerLine() {
  endReportLine();
  if (FileCount == 0) return;
  for (int i = 1; i <= FileCount; ++i) {
    writeEntryLine(entryAt(i));
    if (closesAtPageEnd(i, 1)) break;
  }
  writeColumnClosing({});
}

}  // namespace dirka
