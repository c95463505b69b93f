#pragma once
// The summary that closes every run: its figures, computed once from the scan and the disk, and
// the percentages behind them. The run's output (screen or report) only formats these figures.

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "output/summary_figures.h"

namespace dirka {

/// The figures of a run's summary: a pure function of the scan, the disk, the spec and the settings.
SummaryFigures summaryFigures(const Scan& scan, const DiskFigures& disk, const std::string& fileSpec,
                              const WorkingSettingsRecord& settings);

int64_t usedPercent(ByteTotal totalFileBytes, ByteTotal allocatedBytes);
int64_t freePercent(ByteTotal freeBytes, ByteTotal totalBytes);
int64_t storageEfficiency(ByteTotal totalFileBytes, ByteTotal allocatedBytes);

}  // namespace dirka
