#include "dirdata/entries.h"

#include <deque>
#include <string>
#include <string_view>

#include "core/error_report.h"
#include "core/settings.h"
#include "core/text.h"
#include "dirdata/path_analysis.h"
#include "platform/dos_attributes.h"
#include "platform/platform.h"

namespace dirka {

std::array<FileEntry*, EntryTableSize + 1> EntryTable{};
int FileCount = 0;
int DirCount = 0;
ByteTotal TotalFileBytes = 0;
ByteTotal AllocatedBytes = 0;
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
  TotalFileBytes = 0;
  AllocatedBytes = 0;
  ClusterSize = 0;
  UsedDiskBytes = 0;
  AttributeMask = 0;
  FoundEntry = SearchRecord{};
  FoundExtensionKey.clear();
}

void readDiskFigures() {
  const DiskFreeSpace figures = diskSpace().diskFreeSpace();
  // A failed query leaves no cluster size; addToTotals then takes each size as it is.
  if (figures.error != 0) {
    ClusterSize = 0;
    UsedDiskBytes = 0;
    return;
  }
  ClusterSize = figures.sectorsPerCluster * figures.bytesPerSector;
  UsedDiskBytes = figures.totalClusters * ClusterSize - figures.freeClusters * ClusterSize;
}

void buildExtensionKey() {
  const std::string& name = FoundEntry.name;
  const size_t dot = name.find('.');
  std::string extension = " ";
  std::string base = name;
  if (dot != std::string::npos && (FoundEntry.attribute & DirectoryBit) == 0) {
    extension = name.substr(dot + 1);
    base = name.substr(0, dot + 1);
    if (!extension.empty() && extension.size() <= 3) extension.resize(4, ' ');
  }
  FoundExtensionKey = bounded(extension + base, 12);
}

void addToTotals() {
  const ByteTotal size = FoundEntry.size;
  TotalFileBytes += size;
  if (ClusterSize <= 0) {
    AllocatedBytes += size;
    return;
  }
  // Wider than a size: the clusters of a file near 2^63 bytes may pass it.
  ByteTotal allocation = (size / ClusterSize + 1) * ClusterSize;
  if (size % ClusterSize == 0) allocation -= ClusterSize;
  AllocatedBytes += allocation;
}

void collectEntries() {
  uint8_t x = VolumeBit;
  if (!WorkingSettings.includeDirectories) x |= DirectoryBit;
  if (!WorkingSettings.includeHidden) x |= HiddenBit;
  AttributeMask = x ^ 0x3F;
  scanDirectory();
}

namespace {

// Whether the entry in the search record passes the substring filter.
bool patternKeeps() {
  if (!PatternFilterOn) return true;
  std::string_view text = FoundEntry.name;
  if (PatternNameOnly) text = text.substr(0, text.find('.'));
  return text.find(PatternText) != std::string_view::npos;
}

void storeFoundEntry() {
  buildExtensionKey();
  if (FoundEntry.attribute & DirectoryBit) ++DirCount;
  ++FileCount;
  addToTotals();
  // Copied, not moved: the search record and the key stay as the entry left them.
  FileEntry& record = entryRecords().emplace_back(FileEntry{
      FoundEntry.attribute, FoundEntry.dateTime, FoundEntry.size, FoundEntry.name, FoundExtensionKey});
  EntryTable[static_cast<size_t>(FileCount)] = &record;
}

void warnOfUnlistedEntries() {
  if (UnlistedCount == 0) return;
  const std::string count = std::to_string(UnlistedCount);
  const std::string table = std::to_string(EntryTableSize);
  const std::string rest = " (the table holds " + table + "); the listing and its totals cover the first " +
                           table + " found in directory order";
  const std::string name = programFileName() + ": ";
  process().warn(UnlistedCount == 1 ? name + "1 more matching entry was not listed" + rest
                                    : name + count + " more matching entries were not listed" + rest);
}

}  // namespace

void scanDirectory() {
  DirCount = 0;
  UnlistedCount = 0;
  AttributeMask |= PlainFileMark;
  FoundEntry.detailsWanted = true;
  int result = directorySearch().findFirst(FileSpec, AttributeMask, FoundEntry);
  while (result == 0) {
    const bool keep = patternKeeps();
    if (FoundEntry.attribute == 0) FoundEntry.attribute = PlainFileMark;
    if ((FoundEntry.attribute & AttributeMask) != 0 && keep && !FoundEntry.name.empty() &&
        FoundEntry.name[0] != '.') {
      if (FileCount < EntryTableSize) {
        storeFoundEntry();
      } else {
        ++UnlistedCount;
      }
      // Once the table is full the rest is only counted, so the search need not stat anything;
      // with no pattern to test the names, the search counts them itself.
      FoundEntry.detailsWanted = FileCount < EntryTableSize;
      if (FileCount == EntryTableSize && !PatternFilterOn) {
        UnlistedCount += directorySearch().countRest(FoundEntry, AttributeMask);
        break;
      }
    }
    result = directorySearch().findNext(FoundEntry);
  }
  FoundEntry.detailsWanted = true;
  warnOfUnlistedEntries();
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
