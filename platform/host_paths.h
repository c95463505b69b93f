#pragma once
// Host file names as the command line meets them: an argument such as "/tmp" is a path when it
// names something on the host, and an option group otherwise.

#include <string_view>

namespace dirka {

enum class HostPathKind { Missing, File, Directory };

class HostPaths {
public:
  virtual ~HostPaths() = default;
  /// What an absolute host path ("/"-separated, UTF-8) names, symbolic links followed.
  virtual HostPathKind hostPathKind(std::string_view path) const = 0;
};

}  // namespace dirka
