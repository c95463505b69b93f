#pragma once
// The entry records of the listed directory, the table of references that the sort permutes, the
// counts and byte totals, the disk figures, and the scan that fills them.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dirdata/path_analysis.h"
#include "platform/result.h"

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

/// A byte total of the listing: the sizes (each below 2^63) of the 520 entries the table holds,
/// with their cluster rounding, cannot overflow it.
using ByteTotal = __int128;

/// The figures of the drive that holds the listed directory, read once.
struct DiskFigures {
  /// 0 when the drive could not be asked; each size then counts as it is.
  int64_t clusterSize = 0;
  int64_t usedDiskBytes = 0;
  /// Free and total bytes; -1 when the drive is invalid.
  int64_t freeBytes = -1;
  int64_t totalBytes = -1;
};

/// What the scan found: the records, the table in listing order, the counts and the totals.
struct Scan {
  Scan() = default;
  // The table points into the records, so a scan is moved, never copied.
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;
  Scan(Scan&&) = default;
  Scan& operator=(Scan&&) = default;

  std::deque<FileEntry> records;
  /// The records in listing order; the sort permutes it.
  std::vector<const FileEntry*> entryTable;
  /// Entries stored: files and directories.
  int fileCount = 0;
  int dirCount = 0;
  /// Matching entries that did not fit into the table and so were not listed.
  int unlistedCount = 0;
  ByteTotal totalFileBytes = 0;
  ByteTotal allocatedBytes = 0;
  /// The attributes the search asked for.
  uint8_t attributeMask = 0;
  /// The failure that ended the search before the end of the directory (it could not be read), or
  /// success; "no more files" and "file not found" are the ends of a search, no errors.
  Status error;
};

DiskFigures readDiskFigures();
/// The search attributes for the settings: plain files always, hidden and system files and
/// directories when included.
uint8_t attributeMaskFor(bool includeHidden, bool includeDirectories);
/// Searches the current directory for the path's spec and pattern; a search that fails leaves
/// its error in the scan.
Scan scanDirectory(const PathAnalysis& path, uint8_t attributeMask, int64_t clusterSize);
/// The extension, padded to four when it is shorter, then the name and its dot; directories have
/// no extension.
std::string extensionKey(const std::string& name, uint8_t attribute);
/// The bytes a file of this size takes in whole clusters (the size itself without a cluster size);
/// wider than a size, since the clusters of a file near 2^63 bytes may pass it.
ByteTotal allocationOf(int64_t size, int64_t clusterSize);

}  // namespace dirka
