/*
 * Splits host paths at the last slash and creates directory chains from the top down, recursing to
 * the nearest existing ancestor before the first mkdir.
 */
#include "platform/host/directories.h"

#include <sys/stat.h>

#include <cerrno>

namespace dirka {

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int makeDirectories(const std::string& path, unsigned mode) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = directoryOf(path);
  // For "a/b" with neither present, the calls go "a/b", "a", "."; then "a" is made before "a/b".
  if (parent != path) {
    if (const int error = makeDirectories(parent, mode); error != 0) return error;
  }
  // Another run may have made it meanwhile.
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return errno;
  return 0;
}

}  // namespace dirka
