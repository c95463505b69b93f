#include "dirdata/entries.h"
#include "listing/channels.h"
#include "listing/entry_fields.h"
#include "listing/layouts.h"

namespace dirka {

// Placeholder until the full layout lands: one name per line.
void listOnePerLine() {
  endReportLine();
  for (int i = 1; i <= FileCount; ++i) {
    splitDisplayName(*EntryTable[static_cast<size_t>(i)]);
    reportWrite(" " + DisplayName + DisplayExt);
    endReportLine();
  }
}

}  // namespace dirka
