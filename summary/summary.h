#pragma once
// The summary that closes every run: figures, percentages, the bar and the alarms.

#include <cstdint>

namespace dirka {

/// Turns the scan's entry count into the count of files the summary shows.
void countFilesForSummary();
void paintSummaryBar(int c, int w);
void soundAlarm();

int64_t usedPercent(int64_t totalFileBytes, int64_t allocatedBytes);
int64_t freePercent(int64_t freeBytes, int64_t totalBytes);
int64_t storageEfficiency(int64_t totalFileBytes, int64_t allocatedBytes);

}  // namespace dirka
