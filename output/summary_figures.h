#pragma once
// The figures of the summary that closes every run, as its screen and report forms show them. The
// summary computes them once from the scan and the disk (summary/summary.h).

#include <cstdint>
#include <optional>
#include <string>

#include "dirdata/entries.h"

namespace dirka {

struct SummaryFigures {
  /// The files among the entries (the scan counts directories among them too).
  EntryCount files = 0;
  EntryCount directories = 0;
  ByteTotal totalFileBytes = 0;
  ByteTotal allocatedBytes = 0;
  /// Allocated bytes that hold no file data.
  ByteTotal wasteBytes = 0;
  int64_t usedDiskBytes = 0;
  int64_t freeBytes = -1;
  int64_t totalBytes = -1;
  int64_t usedPercent = 0;
  int64_t freePercent = 101;
  /// The storage efficiency in percent; none unless both byte totals are above 0.
  std::optional<int64_t> efficiency;
  /// Only directories were asked for with "*." and some were found: the screen counts those.
  bool directoriesOnly = false;
  /// The spec as the screen summary counts it: "*." when only directories are counted.
  std::string fileSpec;
  /// Nothing was found (the spec "*." never counts as nothing found).
  bool nothingFound = false;
  bool wastePastThreshold = false;
  bool freePastThreshold = false;
};

}  // namespace dirka
