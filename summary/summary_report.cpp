#include <string>

#include "core/settings.h"
#include "core/visible_text.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "listing/output.h"
#include "summary/summary.h"
#include "summary/summary_forms.h"

namespace dirka {

void printReportSummary(Output& out) {
  countFilesForSummary();
  const WorkingSettingsRecord& s = WorkingSettings;
  const auto reportLine = [&out](const std::string& text) {
    out.write(text);
    out.endLine();
  };
  const std::string m = indentedLayout(s.displayFormat) ? "  " : " ";

  out.endLine();  // ends the line of the printed closing rule
  reportLine(m + "Directory is  " + visibleText(TargetDirectory));
  reportLine(m + "FileSpec  is  (" + visibleText(FileSpec) + ")");
  reportLine(m + "Bytes used in   " + rightAligned(decimal(FileCount), 3) + "    Files " +
             formatGroupedNumber(decimal(TotalFileBytes), 15));
  reportLine(m + "Bytes allocated in  Clusters " + formatGroupedNumber(decimal(AllocatedBytes), 15));
  if (AllocatedBytes > 0 && TotalFileBytes > 0) {
    const int64_t efficiency = storageEfficiency(TotalFileBytes, AllocatedBytes);
    reportLine(m + "Efficiency of Storage is    " +
               formatGroupedNumber(rightAligned(decimal(efficiency), 2), 15) + "%");
    out.endLine();
  }
  const std::string label = (s.forwardOrder ? "" : "reverse ") + longSortLabel(s.sortKey);
  if (listsEntries(s.displayFormat)) {
    reportLine(m + "Files sorted by " + label);
    out.endLine();
    out.endLine();
  }
}

}  // namespace dirka
