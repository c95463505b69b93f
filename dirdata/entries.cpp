/*
 * Turns a search of the current directory into a Scan: stored records, a table of pointers to
 * them, counts and byte totals. The cluster size, which readDiskFigures can supply, rounds each
 * stored size up to whole clusters. The attribute mask goes to the search and is tested again on
 * every entry found. In a table listing, entries past the table's capacity add to a count but not
 * to the byte totals.
 */
#include "dirdata/entries.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/text.h"
#include "platform/dos_attributes.h"
#include "platform/platform.h"

namespace dirka {

DiskFigures readDiskFigures() {
  const Result<DiskFreeSpace> asked = diskSpace().diskFreeSpace();
  // A failed query leaves no cluster size; the totals then take each size as it is.
  if (!asked.ok()) return DiskFigures{};
  const DiskFreeSpace& figures = asked.value();
  DiskFigures disk;
  const int64_t cluster = figures.sectorsPerCluster * figures.bytesPerSector;
  disk.clusterSize = cluster;
  // Used space is reckoned from freeClusters but freeBytes from availableClusters, so the two need
  // not add up to totalBytes.
  disk.usedDiskBytes = figures.totalClusters * cluster - figures.freeClusters * cluster;
  disk.freeBytes = cluster * figures.availableClusters;
  disk.totalBytes = cluster * figures.totalClusters;
  return disk;
}

ByteTotal allocationOf(int64_t size, int64_t clusterSize) {
  if (clusterSize <= 0) return size;
  // One cluster too many is taken, then given back for an exact multiple: with clusters of 512,
  // 1000 gives 2 x 512 = 1024, while 1024 gives 1536 - 512 = 1024 and 0 gives 0.
  ByteTotal allocation = (ByteTotal{size} / clusterSize + 1) * clusterSize;
  if (size % clusterSize == 0) allocation -= clusterSize;
  return allocation;
}

uint8_t attributeMaskFor(bool includeHidden, bool includeDirectories) {
  // Collects the bits to leave out; the exclusive-or below turns them into the bits to ask for.
  uint8_t x = VolumeBit;
  if (!includeDirectories) x |= DirectoryBit;
  if (!includeHidden) x |= HiddenBit;
  return static_cast<uint8_t>((x ^ 0x3F) | PlainFileMark);
}

namespace {

// Whether the entry in the search record passes the substring filter.
bool patternKeeps(const PathAnalysis& path, const SearchRecord& found) {
  if (!path.patternFilterOn) return true;
  std::string_view text = found.name;
  if (path.patternNameOnly) text = text.substr(0, text.find('.'));
  return text.find(path.patternText) != std::string_view::npos;
}

void storeFoundEntry(Scan& scan, const SearchRecord& found, int64_t clusterSize) {
  if (found.attribute & DirectoryBit) ++scan.dirCount;
  ++scan.fileCount;
  scan.totalFileBytes += found.size;
  scan.allocatedBytes += allocationOf(found.size, clusterSize);
  // A deque keeps its elements in place as it grows at the end, so the pointers already in
  // entryTable stay valid.
  FileEntry& record =
      scan.records.emplace_back(FileEntry{found.attribute, found.dateTime, found.size, found.name});
  scan.entryTable.push_back(&record);
}

}  // namespace

Scan scanDirectory(const PathAnalysis& path, uint8_t attributeMask, int64_t clusterSize, Extent extent) {
  Scan scan;
  scan.attributeMask = attributeMask;
  scan.entryTable.reserve(EntryTableSize);
  const bool whole = extent == Extent::Whole;
  SearchRecord found;
  found.detailsWanted = true;
  found.everyEntryWanted = whole;
  Status result = directorySearch().findFirst(path.fileSpec, attributeMask, found);
  while (result.ok()) {
    const bool keep = patternKeeps(path, found);
    // A zero attribute would fail the mask test below; the mark is in every mask from
    // attributeMaskFor.
    if (found.attribute == 0) found.attribute = PlainFileMark;
    if ((found.attribute & attributeMask) != 0 && keep && !found.name.empty() && found.name[0] != '.') {
      if (whole || scan.fileCount < EntryTableSize) {
        storeFoundEntry(scan, found, clusterSize);
      } else {
        ++scan.unlistedCount;
      }
      // Once the table is full the rest is only counted, so the search need not stat anything;
      // with no pattern to test the names, the search counts them itself.
      found.detailsWanted = whole || scan.fileCount < EntryTableSize;
      if (!whole && scan.fileCount == EntryTableSize && !path.patternFilterOn) {
        const DirectorySearch::RestCount rest = directorySearch().countRest(found, attributeMask);
        scan.unlistedCount += rest.count;
        // The count's final status replaces the search's, so the check after the loop still sees a
        // failure.
        result = rest.end;
        break;
      }
    }
    result = directorySearch().findNext(found);
  }
  const DosError end = result.error();
  if (end != DosError::NoMoreFiles && end != DosError::FileNotFound) scan.error = result;
  return scan;
}

}  // namespace dirka
