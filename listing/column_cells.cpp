/*
 * Writes the cells, gaps and page breaks that the column layouts are assembled from. A cell splits
 * the entry's name, applies the listing's case, fills the name to 8 characters, then adds the
 * extension and any further fields at set widths, so that dividers and closing joins meet in the
 * same columns.
 */
#include "listing/column_cells.h"

#include <string>

#include "core/number_text.h"
#include "listing/entry_fields.h"
#include "listing/listing.h"
#include "listing/variant.h"
#include "output/output.h"

namespace dirka {

namespace {

const DirTagPair ThreeColumnDirTag = {"   <DIR>", "   <Dir>"};

DisplayPieces casedPieces(const Listing& listing, const FileEntry& entry) {
  DisplayPieces pieces = splitDisplayName(entry);
  applyNameCase(pieces, listing.nameCase);
  return pieces;
}

/// The spaces that fill the name up to 8 characters.
void padName(Output& out, const DisplayPieces& pieces) {
  // The name must have at most 8 characters: the subtraction is unsigned, and a longer name would
  // wrap to a huge count.
  out.write(std::string(8 - pieces.displayName.size(), ' '));
}

/// The three-column size: 8 columns, no separators.
std::string threeColumnSize(const Listing& listing, const FileEntry& entry) {
  return isDirectory(entry) ? std::string(dirTag(ThreeColumnDirTag, listing.nameCase.upperCaseNames))
                            : rightAligned(decimal(entry.size), 8);
}

}  // namespace

// True tells the layout to stop. The caller ends the line first; with 3 columns and 20 lines a
// page, only entries 60, 120 and so on get past the first test.
bool closesAtPageEnd(Output& out, const Listing& listing, int i, int columns) {
  const int page = out.pageLength();
  if (page == 0 || i % (columns * page) != 0) return false;
  // Tested before the pause, so a listing that exactly fills its last page asks for no key.
  if (i == listing.count()) return true;
  if (out.pauseForKey()) return true;
  out.endLine();
  return false;
}

// With dividers the size field gains a column, so the divider in column 40 keeps the line at 79.
void writeTwoColumnCell(Output& out, const Listing& listing, const FileEntry& entry) {
  const DisplayPieces pieces = casedPieces(listing, entry);
  out.write(" ");
  writeNamePiece(out, pieces.displayName, entry);
  padName(out, pieces);
  writeNamePiece(out, pieces.displayExt, entry);
  out.writePadding(pieces.displayExt, 5);
  // Without dividers a line is 38 + 3 + 38 columns, with them 39 + 1 + 39.
  const std::string widening = out.dividers() ? " " : "";
  if (isDirectory(entry)) {
    out.write(dirTag(listing.variant->twoColumnDirTag, listing.nameCase.upperCaseNames) + widening);
  } else {
    out.write(rightAligned(decimal(entry.size), 8) + " " + widening);
  }
  out.write(numericDate(entry.dateTime) + " " + shortTime(entry.dateTime));
}

void writeTwoColumnSeparator(Output& out) { out.writeGap("   ", std::string(1, Divider)); }

void writeThreeColumnCell(Output& out, const Listing& listing, const FileEntry& entry, ThreeColumnCell cell) {
  const DisplayPieces pieces = casedPieces(listing, entry);
  // With an extension of 4 the left cell has 2 + 8 + 4 + 2 + 8 = 24 columns and the others 22, so
  // gaps of 5 put the dividers in columns 27 and 54.
  if (cell == ThreeColumnCell::Left) {
    out.write(" ");
    writeNamePiece(out, " " + pieces.displayName, entry);
  } else {
    writeNamePiece(out, pieces.displayName, entry);
  }
  padName(out, pieces);
  writeNamePiece(out, pieces.displayExt, entry);
  out.write("  " + threeColumnSize(listing, entry));
}

void writeThreeColumnSeparator(Output& out) { out.writeGap("     ", std::string("  ") + Divider + "  "); }

void writeFiveColumnCell(Output& out, const Listing& listing, const FileEntry& entry) {
  const DisplayPieces pieces = casedPieces(listing, entry);
  writeNamePiece(out, "  " + pieces.displayName, entry);
  padName(out, pieces);
  writeNamePiece(out, pieces.displayExt, entry);
  out.writePadding(pieces.displayExt, 5);
}

void writeColumnClosing(Output& out, const Listing& listing, std::initializer_list<int> joinColumns) {
  out.writeClosing(listing.displayFormat, joinColumns);
}

}  // namespace dirka
