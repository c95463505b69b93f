// The report's summary: the directory, the spec and the byte figures as plain lines, then the sort
// order when entries were listed.

#include <string>

#include "core/number_text.h"
#include "core/settings.h"
#include "core/visible_text.h"
#include "output/report_output.h"
#include "output/sort_labels.h"

namespace dirka {

void ReportOutput::summary(const SummaryFigures& figures, const SummaryFacts& facts) {
  const WorkingSettingsRecord& s = facts.settings;
  const auto reportLine = [this](const std::string& text) {
    write(text);
    endLine();
  };
  const std::string m(reportMargin(s.displayFormat));

  endLine();  // ends the line of the printed closing rule
  reportLine(m + "Directory is  " + visibleText(facts.targetDirectory));
  reportLine(m + "FileSpec  is  (" + visibleText(facts.fileSpec) + ")");
  reportLine(m + "Bytes used in   " + rightAligned(decimal(figures.files), 3) + "    Files " +
             formatGroupedNumber(decimal(figures.totalFileBytes), 15));
  reportLine(m + "Bytes allocated in  Clusters " + formatGroupedNumber(decimal(figures.allocatedBytes), 15));
  if (figures.efficiency) {
    reportLine(m + "Efficiency of Storage is    " +
               formatGroupedNumber(rightAligned(decimal(*figures.efficiency), 2), 15) + "%");
    endLine();
  }
  const std::string label = (s.forwardOrder ? "" : "reverse ") + longSortLabel(s.sortKey);
  if (listsEntries(s.displayFormat)) {
    reportLine(m + "Files sorted by " + label);
    endLine();
    endLine();
  }
}

}  // namespace dirka
