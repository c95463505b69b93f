/*
 * Writes one line per entry, from name to time, until the entries run out or a page end stops the
 * loop.
 */
#include "dirdata/entries.h"
#include "listing/column_cells.h"
#include "listing/entry_fields.h"
#include "listing/listing.h"
#include "listing/variant.h"
#include "output/output.h"

namespace dirka {

namespace {

void writeEntryLine(Output& out, const Listing& listing, const FileEntry& entry) {
  // The variant pointer starts out null, so it must be set before entries are listed.
  const Variant& variant = *listing.variant;
  DisplayPieces pieces = splitDisplayName(entry);
  applyNameCase(pieces, listing.nameCase);
  out.write(" ");
  writeNamePiece(out, pieces.displayName, entry);
  // A 3-letter name gets 6 blanks and an 8-letter one gets 1, which keeps the extensions aligned.
  out.writePadding(pieces.displayName, 9);
  writeNamePiece(out, pieces.displayExt, entry);
  out.writePadding(pieces.displayExt, 5);
  writeAttributeLetters(out, entry);
  out.write(isDirectory(entry)
                ? std::string(dirTag(variant.onePerLineDirTag, listing.nameCase.upperCaseNames))
                : onePerLineSize(variant, entry));
  out.write(onePerLineDate(variant, entry.dateTime) + "  ");
  out.write(longTime(entry.dateTime, listing.sortKey) + "  ");
  out.endLine();
}

}  // namespace

void listOnePerLine(Output& out, const Listing& listing) {
  out.endLine();
  if (listing.count() == 0) return;
  constexpr int Burst = 256;
  for (int i = 1; i <= listing.count(); ++i) {
    // Holds at 1, 257, 513 and so on, just before the first entry of each burst is read.
    if (i % Burst == 1) listing.prefetch(i, i + Burst - 1);
    writeEntryLine(out, listing, listing.at(i));
    if (closesAtPageEnd(out, listing, i, 1)) break;
  }
  // Also reached after the break, so a listing stopped early is still closed; an empty one is not.
  writeColumnClosing(out, listing, {});
}

}  // namespace dirka
