#pragma once
// The summary that closes every run: its figures, computed once from the scan and the disk, and
// the percentages behind them. The screen and report forms only format these figures.

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "dirdata/entries.h"

namespace dirka {

struct SummaryFigures {
  /// The files among the entries (the scan counts directories among them too).
  int files = 0;
  int directories = 0;
  ByteTotal totalFileBytes = 0;
  ByteTotal allocatedBytes = 0;
  /// Allocated bytes that hold no file data.
  ByteTotal wasteBytes = 0;
  int64_t usedDiskBytes = 0;
  int64_t freeBytes = -1;
  int64_t totalBytes = -1;
  int64_t usedPercent = 0;
  int64_t freePercent = 101;
  /// Only directories were asked for with "*." and some were found: the screen counts those.
  bool directoriesOnly = false;
  /// The spec as the screen summary counts it: "*." when only directories are counted.
  std::string fileSpec;
  /// Nothing was found (the spec "*." never counts as nothing found).
  bool nothingFound = false;
  bool wastePastThreshold = false;
  bool freePastThreshold = false;
};

SummaryFigures summaryFigures(const Scan& scan, const DiskFigures& disk, const std::string& fileSpec,
                              const WorkingSettingsRecord& settings);

int64_t usedPercent(ByteTotal totalFileBytes, ByteTotal allocatedBytes);
int64_t freePercent(ByteTotal freeBytes, ByteTotal totalBytes);
int64_t storageEfficiency(ByteTotal totalFileBytes, ByteTotal allocatedBytes);

}  // namespace dirka
