#include "core/command_line.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "listing/channels.h"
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
  const int pageLength = LastRow;
  endReportLine();
  if (FileCount == 0) return;
  const bool paging = WorkingSettings.pauseEachScreen && !Redirected;
  for (int i = 1; i <= FileCount; ++i) {
    writeEntryLine(*EntryTable[static_cast<size_t>(i)]);
    if (paging && i % pageLength == 0) {
      if (i == FileCount) break;
      if (pauseForKey()) break;
      endReportLine();
    }
  }
  if (Redirected) {
    writePrintedRule();
  } else {
    writeScreenRule();
    endScreenLine();
  }
}

}  // namespace dirka
