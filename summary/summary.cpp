/*
 * Turns the totals of a scan and of the disk into one set of summary figures, percentages and
 * threshold results. summaryFigures calls the percentage functions, two of which give a fixed
 * value when the divisor is zero or negative. storageEfficiency expects a positive divisor, so
 * summaryFigures checks the totals before calling it.
 */
#include "summary/summary.h"

#include "core/truncated_arith.h"

namespace dirka {

int64_t usedPercent(ByteTotal totalFileBytes, ByteTotal allocatedBytes) {
  return allocatedBytes <= 0 ? 0 : truncatedScale(totalFileBytes, allocatedBytes, 100, 2);
}

int64_t freePercent(ByteTotal freeBytes, ByteTotal totalBytes) {
  // Without a disk size the share is 101, so a free threshold of up to 101 is not passed.
  return totalBytes <= 0 ? 101 : truncatedScale(freeBytes, totalBytes, 100);
}

int64_t storageEfficiency(ByteTotal totalFileBytes, ByteTotal allocatedBytes) {
  return truncatedScale(totalFileBytes, allocatedBytes, 100, 1);
}

SummaryFigures summaryFigures(const Scan& scan, const DiskFigures& disk, const std::string& fileSpec,
                              const WorkingSettingsRecord& settings) {
  SummaryFigures f;
  // fileCount includes the directories: 12 entries with 3 directories give 9 files.
  f.files = scan.fileCount != 0 ? scan.fileCount - scan.dirCount : 0;
  f.directories = scan.dirCount;
  f.totalFileBytes = scan.totalFileBytes;
  f.allocatedBytes = scan.allocatedBytes;
  f.wasteBytes = scan.allocatedBytes - scan.totalFileBytes;
  f.usedDiskBytes = disk.usedDiskBytes;
  f.freeBytes = disk.freeBytes;
  f.totalBytes = disk.totalBytes;
  f.usedPercent = usedPercent(scan.totalFileBytes, scan.allocatedBytes);
  f.freePercent = freePercent(disk.freeBytes, disk.totalBytes);
  if (scan.allocatedBytes > 0 && scan.totalFileBytes > 0)
    f.efficiency = storageEfficiency(scan.totalFileBytes, scan.allocatedBytes);
  f.directoriesOnly =
      f.files == 0 && settings.includeDirectories && f.directories > 0 && fileSpec.ends_with("*.");
  // Narrowing the spec to "*." also keeps nothingFound false below, since directories were found.
  f.fileSpec = f.directoriesOnly ? "*." : fileSpec;
  f.nothingFound = f.files == 0 && f.fileSpec != "*.";
  // With 60 percent used, 40 is waste: a threshold of 39 is passed, one of 40 is not.
  f.wastePastThreshold = 100 - f.usedPercent > settings.wasteThreshold && f.usedPercent > 0;
  f.freePastThreshold = settings.freeThreshold > f.freePercent;
  return f;
}

}  // namespace dirka
