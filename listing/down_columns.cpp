// Column layouts that fill each page down the columns (newspaper order): a page of height H that
// begins at table index s holds on its line j the entries s + j - 1 + c x H.

#include "core/command_line.h"
#include "dirdata/entries.h"
#include "listing/build_pieces.h"
#include "listing/channels.h"
#include "listing/column_cells.h"
#include "platform/platform.h"

namespace dirka {

namespace {

/// The column height of a page holding the remaining entries: one line more than an even share,
/// limited to the page length while pages end with a prompt.
int columnHeight(int remaining, int columns) {
  int height = remaining / columns + 1;
  if (pagingOn() && pageLength() < height) height = pageLength();
  return height < 1 ? 1 : height;
}

/// A cell of a page without an entry: nothing is written, and on the screen the cursor moves on
/// by the cell's width so that the divider after it stays in its column.
void skipEmptyCell(int width) {
  if (Redirected) return;
  Console& c = console();
  c.moveCursor(c.cursorColumn() + width, c.cursorRow());
}

/// Where the next page's cells come from, or that the listing ends at this page end.
enum class PageEnd { Continue, Close };

/// After the page's last cell: the next page starts at the next entry, and a prompt is shown
/// unless that page would be empty; Esc closes the listing.
PageEnd nextPage(int visited, int columns, int& lineStart, int& index, int& height) {
  lineStart = visited + 1;
  index = lineStart;
  height = columnHeight(FileCount - visited, columns);
  if (FileCount - visited == 0) return PageEnd::Close;
  if (pauseForKey()) return PageEnd::Close;
  endReportLine();
  return PageEnd::Continue;
}

}  // namespace

void downListTwoColumns() {
  const int n = FileCount;
  int i = 1;
  endReportLine();
  int height = columnHeight(FileCount, 2);
  int r = 1, w = 0, k = 0;
  if (n == 0) return;
  do {
    if (i <= n) {
      writeTwoColumnCell(entryAt(i));
      ++w;
    }
    ++k;
    if (k % 2 == 0) {
      ++r;
      i = r;
      endReportLine();
    } else {
      i += height;
      writeTwoColumnSeparator();
    }
    if (k % (2 * pageLength()) == 0 && pagingOn() && nextPage(k, 2, r, i, height) == PageEnd::Close) break;
  } while (w != n);
  if (k % 2 == 1) endReportLine();
  writeColumnClosing({40});
}

void downListThreeColumns() {
  const int n = FileCount;
  if (n == 0) return;
  int height = columnHeight(FileCount, 3);
  int i = 1;
  endReportLine();
  int r = 1, w = 0, k = 0;
  bool lineOpen = false;
  auto cell = [&](ThreeColumnCell which) {
    if (i > n) {
      skipEmptyCell(ThreeColumnCellWidth);
    } else {
      writeThreeColumnCell(entryAt(i), which);
      ++w;
    }
    ++k;
  };
  while (true) {
    cell(ThreeColumnCell::Left);
    writeThreeColumnSeparator();
    i += height;
    cell(ThreeColumnCell::MiddleOrRight);
    writeThreeColumnSeparator();
    i += height;
    if (w == n) {
      lineOpen = true;
      break;
    }
    cell(ThreeColumnCell::MiddleOrRight);
    endReportLine();
    ++r;
    i = r;
    if (k % (3 * pageLength()) == 0 && pagingOn() && nextPage(k, 3, r, i, height) == PageEnd::Close) break;
    if (w == n) break;
  }
  if (lineOpen) endReportLine();  // on the screen the report channel is the console
  writeColumnClosing({27, 54});
}

void downListFiveColumns() {
  const int n = FileCount;
  endReportLine();
  int height = columnHeight(FileCount, 5);
  int i = 1, r = 1, w = 0, k = 0;
  if (n == 0) return;
  do {
    if (i > n) {
      skipEmptyCell(FiveColumnCellWidth);
    } else {
      writeFiveColumnCell(entryAt(i));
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
    if (lineDone && Redirected) {
      endReportLine();
    } else {
      writeFiveColumnSeparator();
    }
    if (k % (5 * pageLength()) == 0 && pagingOn() && nextPage(k, 5, r, i, height) == PageEnd::Close) break;
  } while (w != n);
  if (k % 5 != 0) endReportLine();
  writeColumnClosing({16, 32, 48, 64});
}

}  // namespace dirka
