#pragma once
// One pass over a Linux directory: its names, what the directory says of their types, and their DOS
// aliases. Shared by the path resolution of the drives and by the directory search.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/short_names.h"

namespace dirka {

/// What readdir tells of an entry's type without a stat.
enum class HostEntryType : uint8_t { Unknown, Directory, Regular, Link, Special };

/// The names of one directory, packed: every name followed by a NUL in one buffer.
struct HostDirectoryListing {
  struct Entry {
    uint32_t offset = 0;  // of the name in nameBytes
    uint16_t length = 0;
    HostEntryType type = HostEntryType::Unknown;
    ShortName alias;  // the DOS alias of the name (from readHostDirectoryAt only)
  };
  int error = 0;  // 0, or the errno of opening or reading the directory
  std::string nameBytes;
  std::vector<Entry> entries;  // never "." or ".."

  size_t size() const { return entries.size(); }
  std::string_view name(size_t i) const { return {nameBytes.data() + entries[i].offset, entries[i].length}; }
  /// Every name, in the order of the entries; the views point into this listing.
  std::vector<std::string_view> names() const&;
  std::vector<std::string_view> names() && = delete;
  /// The name as a C string, for the calls that take a path relative to the directory.
  const char* cName(size_t i) const { return nameBytes.data() + entries[i].offset; }
};

/// The names and types of a directory, without aliases (resolving a path needs them only now and then).
HostDirectoryListing readHostDirectory(const std::string& hostDirectory);
/// The same with the alias of every name, from a descriptor of the open directory, which stays open.
HostDirectoryListing readHostDirectoryAt(int directoryDescriptor);

/// The host path of a name inside a host directory ("" and "/" both stand for the root).
std::string joinHostPath(const std::string& hostDirectory, const std::string& name);

/// A host path for the system calls: "" (a drive mapped onto the host root) becomes "/".
inline std::string rootIfEmpty(const std::string& hostPath) { return hostPath.empty() ? "/" : hostPath; }

}  // namespace dirka
