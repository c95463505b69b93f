#pragma once
// The two forms of the summary, and the sort-order labels they show. The run picks the form
// that matches its output.

#include <cstdint>
#include <string>

namespace dirka {

class Output;

/// Two rows of figures written into the screen cells, with the bar and the alarms.
void printScreenSummary();
/// Plain lines on the report.
void printReportSummary(Output& out);

/// The two-letter sort label of the screen ("na") and the word of the report ("Name"); empty for
/// a key outside 1 to 7.
std::string shortSortLabel(int16_t sortKey);
std::string longSortLabel(int16_t sortKey);

}  // namespace dirka
