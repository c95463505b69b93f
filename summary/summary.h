#pragma once
// The summary that closes every run: figures, percentages, the bar and the alarms.

#include <cstdint>

#include "dirdata/entries.h"

namespace dirka {

void printSummary();
void paintSummaryBar(int c, int w);
void soundAlarm();

int64_t usedPercent(ByteTotal totalFileBytes, ByteTotal allocatedBytes);
int64_t freePercent(ByteTotal freeBytes, ByteTotal totalBytes);
int64_t storageEfficiency(ByteTotal totalFileBytes, ByteTotal allocatedBytes);

}  // namespace dirka
