// Column layouts that fill each page down the columns (newspaper order): a page of height H that
// begins at table index s holds on its line j the entries s + j - 1 + c x H.

#include "listing/build_pieces.h"
#include "listing/column_cells.h"
#include "listing/listing.h"
#include "listing/output.h"

namespace dirka {

namespace {

/// The column height of a page holding the remaining entries: one line more than an even share,
/// limited to the page length while pages end with a prompt.
int columnHeight(const Output& out, int remaining, int columns) {
  int height = remaining / columns + 1;
  const int page = out.pageLength();
  if (page > 0 && page < height) height = page;
  return height < 1 ? 1 : height;
}

/// True when k cells of `columns` a line fill a page that ends with a prompt.
bool pageFull(const Output& out, int k, int columns) {
  const int page = out.pageLength();
  return page > 0 && k % (columns * page) == 0;
}

/// Where the next page's cells come from, or that the listing ends at this page end.
enum class PageEnd { Continue, Close };

/// After the page's last cell: the next page starts at the next entry, and a prompt is shown
/// unless that page would be empty; Esc closes the listing.
PageEnd nextPage(Output& out, int count, int visited, int columns, int& lineStart, int& index, int& height) {
  lineStart = visited + 1;
  index = lineStart;
  height = columnHeight(out, count - visited, columns);
  if (count - visited == 0) return PageEnd::Close;
  if (out.pauseForKey()) return PageEnd::Close;
  out.endLine();
  return PageEnd::Continue;
}

}  // namespace

void downListTwoColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  int i = 1;
  out.endLine();
  int height = columnHeight(out, n, 2);
  int r = 1, w = 0, k = 0;
  if (n == 0) return;
  do {
    if (i <= n) {
      writeTwoColumnCell(out, listing, listing.at(i));
      ++w;
    }
    ++k;
    if (k % 2 == 0) {
      ++r;
      i = r;
      out.endLine();
    } else {
      i += height;
      writeTwoColumnSeparator(out);
    }
    if (pageFull(out, k, 2) && nextPage(out, n, k, 2, r, i, height) == PageEnd::Close) break;
  } while (w != n);
  if (k % 2 == 1) out.endLine();
  writeColumnClosing(out, listing, {40});
}

void downListThreeColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  if (n == 0) return;
  int height = columnHeight(out, n, 3);
  int i = 1;
  out.endLine();
  int r = 1, w = 0, k = 0;
  bool lineOpen = false;
  auto cell = [&](ThreeColumnCell which) {
    if (i > n) {
      out.skipEmptyCell(ThreeColumnCellWidth);
    } else {
      writeThreeColumnCell(out, listing, listing.at(i), which);
      ++w;
    }
    ++k;
  };
  while (true) {
    cell(ThreeColumnCell::Left);
    writeThreeColumnSeparator(out);
    i += height;
    cell(ThreeColumnCell::MiddleOrRight);
    writeThreeColumnSeparator(out);
    i += height;
    if (w == n) {
      lineOpen = true;
      break;
    }
    cell(ThreeColumnCell::MiddleOrRight);
    out.endLine();
    ++r;
    i = r;
    if (pageFull(out, k, 3) && nextPage(out, n, k, 3, r, i, height) == PageEnd::Close) break;
    if (w == n) break;
  }
  if (lineOpen) out.endLine();
  writeColumnClosing(out, listing, {27, 54});
}

void downListFiveColumns(Output& out, const Listing& listing) {
  const int n = listing.count();
  out.endLine();
  int height = columnHeight(out, n, 5);
  int i = 1, r = 1, w = 0, k = 0;
  if (n == 0) return;
  do {
    if (i > n) {
      out.skipEmptyCell(FiveColumnCellWidth);
    } else {
      writeFiveColumnCell(out, listing, listing.at(i));
      ++w;
    }
    ++k;
    const bool lineDone = k % 5 == 0;
    if (lineDone) {
      ++r;
      i = r;
    } else {
      i += height;
    }
    out.endFiveColumnCell(lineDone);
    if (pageFull(out, k, 5) && nextPage(out, n, k, 5, r, i, height) == PageEnd::Close) break;
  } while (w != n);
  if (k % 5 != 0) out.endLine();
  writeColumnClosing(out, listing, {16, 32, 48, 64});
}

}  // namespace dirka
