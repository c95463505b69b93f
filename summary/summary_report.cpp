#include <string>

#include "core/settings.h"
#include "core/visible_text.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "summary/summary.h"
#include "summary/summary_forms.h"

namespace dirka {

namespace {
void reportLine(const std::string& text) {
  reportWrite(text);
  endReportLine();
}
}  // namespace

void printReportSummary() {
  const WorkingSettingsRecord& s = WorkingSettings;
  const std::string m = indentedLayout(s.displayFormat) ? "  " : " ";

  endReportLine();  // ends the line of the printed closing rule
  reportLine(m + "Directory is  " + visibleText(TargetDirectory));
  reportLine(m + "FileSpec  is  (" + visibleText(FileSpec) + ")");
  reportLine(m + "Bytes used in   " + rightAligned(decimal(FileCount), 3) + "    Files " +
             formatGroupedNumber(decimal(TotalFileBytes), 15));
  reportLine(m + "Bytes allocated in  Clusters " + formatGroupedNumber(decimal(AllocatedBytes), 15));
  if (AllocatedBytes > 0 && TotalFileBytes > 0) {
    const int64_t efficiency = storageEfficiency(TotalFileBytes, AllocatedBytes);
    reportLine(m + "Efficiency of Storage is    " +
               formatGroupedNumber(rightAligned(decimal(efficiency), 2), 15) + "%");
    endReportLine();
  }
  const std::string label = (s.forwardOrder ? "" : "reverse ") + longSortLabel(s.sortKey);
  if (listsEntries(s.displayFormat)) {
    reportLine(m + "Files sorted by " + label);
    endReportLine();
    endReportLine();
  }
}

}  // namespace dirka
