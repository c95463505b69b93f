#include "summary/summary.h"

#include "core/command_line.h"
#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "summary/summary_forms.h"

namespace dirka {

int64_t usedPercent(ByteTotal totalFileBytes, ByteTotal allocatedBytes) {
  return allocatedBytes <= 0 ? 0 : truncatedScale(totalFileBytes, allocatedBytes, 100, 2);
}

int64_t freePercent(ByteTotal freeBytes, ByteTotal totalBytes) {
  return totalBytes <= 0 ? 101 : truncatedScale(freeBytes, totalBytes, 100);
}

int64_t storageEfficiency(ByteTotal totalFileBytes, ByteTotal allocatedBytes) {
  return truncatedScale(totalFileBytes, allocatedBytes, 100, 1);
}

namespace {
struct SortLabels {
  const char* shortLabel;
  const char* longLabel;
};

// Indexed by the sort key.
constexpr SortLabels SortLabelTable[] = {
    {"", ""},             // outside 1 to 7
    {"na", "Name"},       // 1
    {"sz", "Size"},       // 2
    {"dt", "Date/time"},  // 3
    {"ex", "Extension"},  // 4
    {"no", "Physical"},   // 5
    {"at", "Attribute"},  // 6
    {"tm", "Time"},       // 7
};

const SortLabels& sortLabels(int16_t sortKey) {
  return SortLabelTable[(sortKey >= 1 && sortKey <= 7) ? sortKey : 0];
}
}  // namespace

std::string shortSortLabel(int16_t sortKey) { return sortLabels(sortKey).shortLabel; }
std::string longSortLabel(int16_t sortKey) { return sortLabels(sortKey).longLabel; }

void printSummary() {
  // The scan counted directories among the entries; the summary counts files.
  if (FileCount != 0) FileCount -= DirCount;
  if (Redirected) {
    printReportSummary();
  } else {
    printScreenSummary();
  }
}

}  // namespace dirka
