#pragma once
// The entry records of the listed directory, the table of references that the sort permutes, the
// counts and byte totals, and the scan that fills them.

#include <array>
#include <cstdint>
#include <string>

#include "platform/directory_search.h"

namespace dirka {

constexpr uint8_t PlainFileMark = 0x80;
constexpr int EntryTableSize = 520;

struct FileEntry {
  uint8_t attribute = 0;
  uint32_t dateTime = 0;
  int64_t size = 0;
  std::string name;          // NAME.EXT, at most 12
  std::string extensionKey;  // at most 12
};

/// Positions 1 to FileCount are in use; position 0 is never used.
extern std::array<FileEntry*, EntryTableSize + 1> EntryTable;
inline const FileEntry& entryAt(int position) { return *EntryTable[static_cast<size_t>(position)]; }
extern int FileCount;
extern int DirCount;
/// A byte total of the listing: the sizes (each below 2^63) of the 520 entries the table holds,
/// with their cluster rounding, cannot overflow it.
using ByteTotal = __int128;
extern ByteTotal TotalFileBytes;
extern ByteTotal AllocatedBytes;
extern int64_t ClusterSize;
extern int64_t UsedDiskBytes;
extern uint8_t AttributeMask;
/// Matching entries that did not fit into the table and so were not listed.
extern int UnlistedCount;
/// The working record of the search and the extension key built beside it.
extern SearchRecord FoundEntry;
extern std::string FoundExtensionKey;

void readDiskFigures();
void collectEntries();
void scanDirectory();
void buildExtensionKey();
void addToTotals();

/// Free and total bytes of the current drive; -1 when the drive is invalid.
int64_t diskFreeBytes();
int64_t diskTotalBytes();

/// Forgets every entry record, the counts and totals, the disk figures and the search's working
/// record (a new run in the same process, as tests do).
void clearEntries();

}  // namespace dirka
