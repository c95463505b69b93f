#pragma once
// The two forms of the summary, and the sort-order labels they show. The run picks the form that
// matches its output.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "screen/colours.h"
#include "summary/summary.h"

namespace dirka {

class Output;

/// What the screen form shows besides the figures, and how.
struct ScreenSummaryFacts {
  const WorkingSettingsRecord& settings;
  std::string_view displayPath;
  Colours colours;
  bool colourAdapter = true;
};

/// Two rows of figures written into the screen cells, with the bar and the alarms.
void printScreenSummary(const SummaryFigures& figures, const ScreenSummaryFacts& facts);
/// Plain lines on the report.
void printReportSummary(Output& out, const SummaryFigures& figures, const WorkingSettingsRecord& settings,
                        std::string_view targetDirectory, std::string_view fileSpec);

/// Recolours the two summary rows above the cursor from column c to 81 - c with the bar colour of
/// the summary colour offset (nothing for offset 0).
void paintSummaryBar(int c, int16_t summaryColourOffset, const Colours& colours, bool colourAdapter);
/// The two-tone alarm, when the alarm sound is on.
void soundAlarm(bool alarmSound);

/// The two-letter sort label of the screen ("na") and the word of the report ("Name"); empty for
/// a key outside 1 to 7.
std::string shortSortLabel(SortKey sortKey);
std::string longSortLabel(SortKey sortKey);

}  // namespace dirka
