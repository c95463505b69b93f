// Column layouts that fill the lines from left to right in table order: a page holds c x P entries
// on P lines and no cell is ever empty.

#include "core/command_line.h"
#include "dirdata/entries.h"
#include "listing/build_pieces.h"
#include "listing/channels.h"
#include "listing/column_cells.h"

namespace dirka {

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
  if (lineOpen) endReportLine();  // on the screen the report channel is the console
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
