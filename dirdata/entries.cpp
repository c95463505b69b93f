#include "dirdata/entries.h"

#include <deque>

#include "core/settings.h"
#include "dirdata/path_analysis.h"
#include "platform/platform.h"

namespace dirka {

std::array<FileEntry*, EntryTableSize + 1> EntryTable{};
int FileCount = 0;
int DirCount = 0;
int64_t TotalFileBytes = 0;
int64_t AllocatedBytes = 0;
int64_t ClusterSize = 0;
int64_t UsedDiskBytes = 0;
uint8_t AttributeMask = 0;
int UnlistedCount = 0;
SearchRecord FoundEntry;
std::string FoundExtensionKey;

namespace {
// Records are created once each and kept until the end of the run.
std::deque<FileEntry>& entryRecords() {
  static std::deque<FileEntry> records;
  return records;
}
}  // namespace

void clearEntries() {
  entryRecords().clear();
  EntryTable.fill(nullptr);
  FileCount = 0;
  DirCount = 0;
  UnlistedCount = 0;
}

void readDiskFigures() {
  const DiskFreeSpace figures = diskSpace().diskFreeSpace();
  ClusterSize = figures.sectorsPerCluster * figures.bytesPerSector;
  UsedDiskBytes = (figures.totalClusters - figures.freeClusters) * ClusterSize;
}

void buildExtensionKey() { FoundExtensionKey = " " + FoundEntry.name; }

void addToTotals() {
  TotalFileBytes += FoundEntry.size;
  if (ClusterSize > 0) {
    int64_t allocation = (FoundEntry.size / ClusterSize + 1) * ClusterSize;
    if (FoundEntry.size % ClusterSize == 0) allocation -= ClusterSize;
    AllocatedBytes += allocation;
  }
}

void collectEntries() {
  uint8_t x = 0x08;
  if (!WorkingSettings.includeDirectories) x |= 0x10;
  if (!WorkingSettings.includeHidden) x |= 0x02;
  AttributeMask = x ^ 0x3F;
  scanDirectory();
}

void scanDirectory() {
  DirCount = 0;
  AttributeMask |= PlainFileMark;
  int result = directorySearch().findFirst(FileSpec, AttributeMask, FoundEntry);
  while (result == 0) {
    if (FoundEntry.attribute == 0) FoundEntry.attribute = PlainFileMark;
    if ((FoundEntry.attribute & AttributeMask) != 0 && !FoundEntry.name.empty() &&
        FoundEntry.name[0] != '.' && FileCount < EntryTableSize) {
      buildExtensionKey();
      if (FoundEntry.attribute & 0x10) ++DirCount;
      ++FileCount;
      addToTotals();
      FileEntry& record = entryRecords().emplace_back();
      record = FileEntry{FoundEntry.attribute, FoundEntry.dateTime, FoundEntry.size, FoundEntry.name,
                         FoundExtensionKey};
      EntryTable[static_cast<size_t>(FileCount)] = &record;
    }
    result = directorySearch().findNext(FoundEntry);
  }
}

int64_t diskFreeBytes() {
  const DiskFreeSpace figures = diskSpace().diskFreeSpace();
  if (figures.error != 0) return -1;
  return figures.sectorsPerCluster * figures.bytesPerSector * figures.availableClusters;
}

int64_t diskTotalBytes() {
  const DiskFreeSpace figures = diskSpace().diskFreeSpace();
  if (figures.error != 0) return -1;
  return figures.sectorsPerCluster * figures.bytesPerSector * figures.totalClusters;
}

}  // namespace dirka
