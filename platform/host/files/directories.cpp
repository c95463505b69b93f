/*
 * Cuts the path at its last slash, so "a/b/" gives "a/b", not "a".
 */
#include "platform/host/files/directories.h"

namespace dirka {

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace dirka
