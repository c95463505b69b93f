/*
 * Writes the closing summary of a report as plain lines, each put behind the margin of the display
 * format. The totals come ready in the figures, while the directory and the spec come from the
 * caller. The efficiency line depends on the totals, the sort line on whether the format lists
 * entries.
 */
#include <string>

#include "core/number_text.h"
#include "core/settings.h"
#include "core/visible_text.h"
#include "output/output.h"
#include "summary/summary_forms.h"

namespace dirka {

void printReportSummary(Output& out, const SummaryFigures& figures, const WorkingSettingsRecord& s,
                        std::string_view targetDirectory, std::string_view fileSpec) {
  const auto reportLine = [&out](const std::string& text) {
    out.write(text);
    out.endLine();
  };
  const std::string m(reportMargin(s.displayFormat));

  out.endLine();  // ends the line of the printed closing rule
  reportLine(m + "Directory is  " + visibleText(targetDirectory));
  // This is the caller's spec, not figures.fileSpec, which may have been narrowed to "*.".
  reportLine(m + "FileSpec  is  (" + visibleText(fileSpec) + ")");
  reportLine(m + "Bytes used in   " + rightAligned(decimal(figures.files), 3) + "    Files " +
             formatGroupedNumber(decimal(figures.totalFileBytes), 15));
  reportLine(m + "Bytes allocated in  Clusters " + formatGroupedNumber(decimal(figures.allocatedBytes), 15));
  // The same condition and call as in summaryFigures, so the percentage agrees with its efficiency
  // figure.
  if (figures.allocatedBytes > 0 && figures.totalFileBytes > 0) {
    const int64_t efficiency = storageEfficiency(figures.totalFileBytes, figures.allocatedBytes);
    reportLine(m + "Efficiency of Storage is    " +
               formatGroupedNumber(rightAligned(decimal(efficiency), 2), 15) + "%");
    out.endLine();
  }
  // A backward sort by name reads "reverse Name".
  const std::string label = (s.forwardOrder ? "" : "reverse ") + longSortLabel(s.sortKey);
  if (listsEntries(s.displayFormat)) {
    reportLine(m + "Files sorted by " + label);
    out.endLine();
    out.endLine();
  }
}

}  // namespace dirka
