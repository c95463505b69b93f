// Column layouts that fill the lines from left to right in table order: a page holds c x P entries
// on P lines and no cell is ever empty.

#include "listing/build_pieces.h"
#include "listing/column_cells.h"
#include "listing/listing.h"
#include "listing/output.h"

namespace dirka {

void acrossListTwoColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  out.endLine();
  if (n == 0) return;
  bool leftAtPageEnd = false;
  for (int i = 1; i <= n; ++i) {
    writeTwoColumnCell(out, listing, listing.at(i));
    if (i % 2 == 0) {
      out.endLine();
    } else {
      writeTwoColumnSeparator(out);
    }
    if (closesAtPageEnd(out, listing, i, 2)) {
      leftAtPageEnd = true;
      break;
    }
  }
  // With n = 5 the fifth entry leaves its line open, so it is ended here. A stop at a page end
  // comes after an even entry, whose line is already ended, even when n is odd.
  if (!leftAtPageEnd && n % 2 == 1) out.endLine();
  writeColumnClosing(out, listing, {40});
}

void acrossListThreeColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  // An empty listing writes no line end here, while the two- and five-column layouts still write
  // one.
  if (n == 0) return;
  out.endLine();
  int i = 1;
  bool lineOpen = true;
  while (true) {
    writeThreeColumnCell(out, listing, listing.at(i), ThreeColumnCell::Left);
    writeThreeColumnSeparator(out);
    if (++i > n) break;
    writeThreeColumnCell(out, listing, listing.at(i), ThreeColumnCell::MiddleOrRight);
    writeThreeColumnSeparator(out);
    if (++i > n) break;
    writeThreeColumnCell(out, listing, listing.at(i), ThreeColumnCell::MiddleOrRight);
    out.endLine();
    lineOpen = false;
    if (closesAtPageEnd(out, listing, i, 3)) break;
    if (++i > n) break;
    lineOpen = true;
  }
  // With n = 4 the loop stops after the first cell of line two, still open; with n = 6 the last
  // line is already ended, and another line end would add a blank row.
  if (lineOpen) out.endLine();
  writeColumnClosing(out, listing, {27, 54});
}

void acrossListFiveColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  out.endLine();
  if (n == 0) return;
  bool leftAtPageEnd = false;
  for (int i = 1; i <= n; ++i) {
    writeFiveColumnCell(out, listing, listing.at(i));
    out.endFiveColumnCell(i % 5 == 0);
    if (closesAtPageEnd(out, listing, i, 5)) {
      leftAtPageEnd = true;
      break;
    }
  }
  if (!leftAtPageEnd && n % 5 != 0) out.endLine();
  // A cell takes 15 columns, 2 + 8 for the name and 5 for the extension, so a join falls in every
  // 16th.
  writeColumnClosing(out, listing, {16, 32, 48, 64});
}

}  // namespace dirka
