#include "summary/summary.h"

#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "listing/channels.h"

namespace dirka {

int64_t usedPercent(int64_t totalFileBytes, int64_t allocatedBytes) {
  return allocatedBytes <= 0 ? 0 : truncatedScale(totalFileBytes, allocatedBytes, 100, 2);
}

int64_t freePercent(int64_t freeBytes, int64_t totalBytes) {
  return totalBytes <= 0 ? 101 : truncatedScale(freeBytes, totalBytes, 100);
}

int64_t storageEfficiency(int64_t totalFileBytes, int64_t allocatedBytes) {
  return truncatedScale(totalFileBytes, allocatedBytes, 100, 1);
}

// Placeholder until the summary lands.
void paintSummaryBar(int, int) {}
void soundAlarm() {}
void printSummary() {
  endReportLine();
  reportWrite(" " + decimal(FileCount) + " entries");
  endReportLine();
}

}  // namespace dirka
