// Column layouts that fill the lines from left to right in table order: a page holds c x P entries
// on P lines and no cell is ever empty.

#include "core/command_line.h"
#include "dirdata/entries.h"
#include "listing/build_pieces.h"
#include "listing/channels.h"
#include "listing/column_cells.h"

namespace dirka {

namespace {

/// After a line that ends at entry i: true when the listing closes here, either because a full
/// page ends with the last entry (no prompt) or because Esc was pressed at the prompt.
bool closesAtPageEnd(int i, int columns) {
  if (i % (columns * pageLength()) != 0 || !pagingOn()) return false;
  if (i == FileCount) return true;
  if (pauseForKey()) return true;
  endReportLine();
  return false;
}

}  // namespace

void acrossListTwoColumns() {
  const int n = FileCount;
  endReportLine();
  if (n == 0) return;
  bool leftAtPageEnd = false;
  for (int i = 1; i <= n; ++i) {
    writeTwoColumnCell(entryAt(i));
    if (i % 2 == 0) {
      endReportLine();
    } else {
      writeTwoColumnSeparator();
    }
    if (closesAtPageEnd(i, 2)) {
      leftAtPageEnd = true;
      break;
    }
  }
  if (!leftAtPageEnd && n % 2 == 1) endReportLine();
  writeColumnClosing({40});
}

void acrossListThreeColumns() {
  const int n = FileCount;
  if (n == 0) return;
  endReportLine();
  int i = 1;
  bool lineOpen = true;
  while (true) {
    writeThreeColumnCell(entryAt(i), ThreeColumnCell::Left);
    writeThreeColumnSeparator();
    if (++i > n) break;
    writeThreeColumnCell(entryAt(i), ThreeColumnCell::MiddleOrRight);
    writeThreeColumnSeparator();
    if (++i > n) break;
    writeThreeColumnCell(entryAt(i), ThreeColumnCell::MiddleOrRight);
    endReportLine();
    lineOpen = false;
    if (closesAtPageEnd(i, 3)) break;
    if (++i > n) break;
    lineOpen = true;
  }
  if (lineOpen) endOpenThreeColumnLine();
  writeColumnClosing({27, 54});
}

void acrossListFiveColumns() {
  const int n = FileCount;
  endReportLine();
  if (n == 0) return;
  bool leftAtPageEnd = false;
  for (int i = 1; i <= n; ++i) {
    writeFiveColumnCell(entryAt(i));
    if (i % 5 == 0 && Redirected) {
      endReportLine();
    } else {
      writeFiveColumnSeparator();
    }
    if (closesAtPageEnd(i, 5)) {
      leftAtPageEnd = true;
      break;
    }
  }
  if (!leftAtPageEnd && n % 5 != 0) endReportLine();
  writeColumnClosing({16, 32, 48, 64});
}

}  // namespace dirka
