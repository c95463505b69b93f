#pragma once
// Host file names as the command line meets them: an argument such as "/tmp" is a path when it
// names something on the host, and an option group otherwise; a last component typed as a host
// name ("Makefile", "Long Name File.txt") stands for the entry of that name.

#include <string>
#include <string_view>

namespace dirka {

enum class HostPathKind { Missing, File, Directory };

/// An entry found by its host name, and the DOS name the directory search gives it.
struct NamedEntry {
  HostPathKind kind = HostPathKind::Missing;
  std::string alias;
};

class HostPaths {
public:
  virtual ~HostPaths() = default;
  /// What an absolute host path ("/"-separated, UTF-8) names, symbolic links followed.
  virtual HostPathKind hostPathKind(std::string_view path) const = 0;
  /// The entry of a DOS directory (an expanded path such as "C:\WORK", found as a change of
  /// directory would find it) whose host name is exactly `hostName`, byte for byte as typed:
  /// Missing when there is none (a dangling symbolic link is a file, as the search lists it).
  virtual NamedEntry entryNamed(std::string_view dosDirectory, std::string_view hostName) const = 0;
};

}  // namespace dirka
