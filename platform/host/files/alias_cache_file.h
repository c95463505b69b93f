#pragma once
// The bytes of the alias cache file: aliases of names in large directories, each with the identity
// and change times its directory had when it was read. The format is fixed-width little-endian
// numbers and length-prefixed texts, closed by a checksum, so that a file cut short, changed or
// written by another format is told apart from a good one and read as empty.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dirka {

/// What tells one state of a directory from every other: the file system and inode, and the times
/// of its last change and modification, in nanoseconds since the epoch.
struct DirectoryStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t changed = 0;
  int64_t modified = 0;
  bool operator==(const DirectoryStamp&) const = default;
};

struct CachedAlias {
  DirectoryStamp directory;
  int64_t readAt = 0;  // the real-time clock when the directory was read, in nanoseconds
  std::string name;    // the host name, as its bytes
  std::string alias;   // its 8.3 alias, in code page 437
};

/// The most entries a file holds; the oldest go first.
constexpr size_t MostCachedAliases = 256;

/// Whether an entry can go into a file: a host name (no "/" or NUL, not "." or "..") and a
/// well-formed 8.3 alias.
bool isWellFormed(const CachedAlias& entry);

/// The file's bytes for `entries` (at most MostCachedAliases, each well-formed). `rules` stands for
/// the alias rules the aliases were made by.
std::string encodeCachedAliases(std::span<const CachedAlias> entries, uint64_t rules);

/// The entries of bytes that encodeCachedAliases wrote with the same `rules`; none for any other
/// bytes, or when an entry is not well-formed.
std::vector<CachedAlias> decodeCachedAliases(std::string_view bytes, uint64_t rules);

/// The most bytes a file of MostCachedAliases entries can take.
size_t largestAliasCacheFile();

}  // namespace dirka
