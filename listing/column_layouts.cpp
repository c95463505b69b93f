// The two-, three- and five-column layouts: one writer that takes each page's cells from
// pageCells, in the fill order of the program's variant, and the cell shapes of each layout.

#include <initializer_list>

#include "listing/column_cells.h"
#include "listing/listing.h"
#include "listing/page_fill.h"
#include "listing/variant.h"
#include "output/output.h"

namespace dirka {

namespace {

struct ColumnLayout {
  int columns;
  /// The cells the last line of a listing filled down keeps, empty ones included: three columns
  /// always write the middle cell of that line.
  int shortestLastLine;
  /// The width the cursor moves across for a cell without an entry. An empty two-column cell is
  /// the right one, and the line end follows it, so the cursor stays.
  int emptyCellWidth;
  /// A three-column listing without entries writes nothing, the others one line end.
  bool lineEndWithoutEntries;
  std::initializer_list<int> joinColumns;
  void (*writeCell)(Output& out, const Listing& listing, const FileEntry& entry, bool leftCell);
  /// What follows a cell: the gap to the next one, or after the last cell of a line the line end.
  void (*afterCell)(Output& out, bool lineDone);
};

void twoColumnCell(Output& out, const Listing& listing, const FileEntry& entry, bool) {
  writeTwoColumnCell(out, listing, entry);
}
void threeColumnCell(Output& out, const Listing& listing, const FileEntry& entry, bool leftCell) {
  writeThreeColumnCell(out, listing, entry,
                       leftCell ? ThreeColumnCell::Left : ThreeColumnCell::MiddleOrRight);
}
void fiveColumnCell(Output& out, const Listing& listing, const FileEntry& entry, bool) {
  writeFiveColumnCell(out, listing, entry);
}

void afterTwoColumnCell(Output& out, bool lineDone) {
  if (lineDone) {
    out.endLine();
  } else {
    writeTwoColumnSeparator(out);
  }
}
void afterThreeColumnCell(Output& out, bool lineDone) {
  if (lineDone) {
    out.endLine();
  } else {
    writeThreeColumnSeparator(out);
  }
}
void afterFiveColumnCell(Output& out, bool lineDone) { out.endFiveColumnCell(lineDone); }

const ColumnLayout TwoColumns = {2, 1, 0, true, {40}, twoColumnCell, afterTwoColumnCell};
const ColumnLayout ThreeColumns = {
    3, 2, ThreeColumnCellWidth, false, {27, 54}, threeColumnCell, afterThreeColumnCell};
const ColumnLayout FiveColumns = {
    5, 1, FiveColumnCellWidth, true, {16, 32, 48, 64}, fiveColumnCell, afterFiveColumnCell};

/// Writes the lines of one page; returns how many entries it held.
int writePage(Output& out, const Listing& listing, const ColumnLayout& layout, const PageLines& lines) {
  int entries = 0;
  for (const std::vector<int>& line : lines) {
    for (const int position : line) listing.prefetch(position, position);
  }
  for (const std::vector<int>& line : lines) {
    for (size_t j = 0; j < line.size(); ++j) {
      if (line[j] == 0) {
        out.skipEmptyCell(layout.emptyCellWidth);
      } else {
        layout.writeCell(out, listing, listing.at(line[j]), j == 0);
        ++entries;
      }
      layout.afterCell(out, static_cast<int>(j) + 1 == layout.columns);
    }
    if (static_cast<int>(line.size()) < layout.columns) out.endLine();
  }
  return entries;
}

void listColumns(Output& out, const Listing& listing, const ColumnLayout& layout) {
  const int count = listing.count();
  if (count == 0) {
    if (layout.lineEndWithoutEntries) out.endLine();
    return;
  }
  out.endLine();
  // Every page but the last is full, and a page that is not full holds the last entry.
  int first = 1;
  do {
    first += writePage(out, listing, layout,
                       pageCells(listing.variant->fillOrder, first, count, layout.columns, out.pageLength(),
                                 layout.shortestLastLine));
  } while (first <= count && !closesAtPageEnd(out, listing, first - 1, layout.columns));
  writeColumnClosing(out, listing, layout.joinColumns);
}

}  // namespace

void listTwoColumns(Output& out, const Listing& listing) { listColumns(out, listing, TwoColumns); }
void listThreeColumns(Output& out, const Listing& listing) { listColumns(out, listing, ThreeColumns); }
void listFiveColumns(Output& out, const Listing& listing) { listColumns(out, listing, FiveColumns); }

}  // namespace dirka
