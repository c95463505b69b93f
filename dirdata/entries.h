#pragma once
// The entry records of the listed directory, the table of references that the sort permutes, the
// counts and byte totals, the disk figures, and the scan that fills them.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dirdata/path_analysis.h"
#include "platform/result.h"

namespace dirka {

constexpr uint8_t PlainFileMark = 0x80;
/// The entries the table holds; past them the rest is only counted.
constexpr int EntryTableSize = 520;

/// How much of a directory a listing holds: the table of EntryTableSize entries, sorted below
/// SortLimit (dirdata/sorting.h), or every matching entry, all of them sorted (--whole).
enum class Extent { Table, Whole };

/// A count of entries: wide enough for any directory.
using EntryCount = int64_t;

/// An 8.3 text (a name or an extension key) held in place: it never needs more than 12 bytes,
/// so an entry takes no allocation of its own.
class DosText {
public:
  static constexpr size_t Capacity = 12;
  DosText() = default;
  /// The first 12 bytes of a text (a string, a view or a literal).
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view> DosText(
      const Text& text)  // NOLINT(google-explicit-constructor): a name is assigned as text
  {
    const std::string_view view = text;
    length_ = static_cast<uint8_t>(std::min(view.size(), Capacity));
    std::copy_n(view.data(), length_, bytes_.begin());
  }
  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  size_t size() const { return length_; }
  std::string_view substr(size_t from, size_t count = std::string_view::npos) const {
    return view().substr(from, count);
  }
  /// Unsigned byte order, a text that begins another first: the order of std::string.
  friend bool operator<(const DosText& a, const DosText& b) { return a.view() < b.view(); }
  friend bool operator==(const DosText& a, const DosText& b) { return a.view() == b.view(); }

private:
  std::array<char, Capacity> bytes_{};
  uint8_t length_ = 0;
};

/// One listed entry: 32 bytes, so that a whole directory of a million entries fits in 32 MB.
struct FileEntry {
  uint8_t attribute = 0;
  uint32_t dateTime = 0;
  int64_t size = 0;
  DosText name;  // NAME.EXT
};

/// A byte total of the listing: the sizes (each below 2^63) of every entry of a directory, with
/// their cluster rounding, cannot overflow it.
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
  EntryCount fileCount = 0;
  EntryCount dirCount = 0;
  /// Matching entries that did not fit into the table and so were not listed.
  EntryCount unlistedCount = 0;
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
/// Searches the current directory for the path's spec and pattern, keeping the table's entries or
/// every one; a search that fails leaves its error in the scan.
Scan scanDirectory(const PathAnalysis& path, uint8_t attributeMask, int64_t clusterSize,
                   Extent extent = Extent::Table);

/// The bytes a file of this size takes in whole clusters (the size itself without a cluster size);
/// wider than a size, since the clusters of a file near 2^63 bytes may pass it.
ByteTotal allocationOf(int64_t size, int64_t clusterSize);

}  // namespace dirka
