#pragma once
// Disk figures of the current drive.

#include <cstdint>

#include "platform/result.h"

namespace dirka {

/// The byte figures (sectors per cluster x bytes per sector x a cluster count) fit in 64 bits.
struct DiskFreeSpace {
  int64_t sectorsPerCluster = 0;
  int64_t bytesPerSector = 0;
  int64_t availableClusters = 0;  // free clusters the user may use
  int64_t freeClusters = 0;       // all free clusters, reserved ones included
  int64_t totalClusters = 0;
};

class DiskSpace {
public:
  virtual ~DiskSpace() = default;
  /// The figures, or InvalidDrive when the drive cannot be asked.
  virtual Result<DiskFreeSpace> diskFreeSpace() = 0;
};

}  // namespace dirka
