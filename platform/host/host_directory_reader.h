#pragma once
// One pass over a Linux directory: its names, what the directory says of their types, and their DOS
// aliases. Shared by the path resolution of the drives and by the directory search.

#include <string>
#include <vector>

namespace dirka {

/// What readdir tells of an entry's type without a stat.
enum class HostEntryType { Unknown, Directory, Regular, Link, Special };

struct HostDirectoryListing {
  int error = 0;  // 0, or the errno of opening or reading the directory
  std::vector<std::string> names;  // never "." or ".."
  std::vector<HostEntryType> types;
  std::vector<std::string> aliases;  // the DOS alias of each name
};

HostDirectoryListing readHostDirectory(const std::string& hostDirectory);

/// The host path of a name inside a host directory ("" and "/" both stand for the root).
std::string joinHostPath(const std::string& hostDirectory, const std::string& name);

}  // namespace dirka
