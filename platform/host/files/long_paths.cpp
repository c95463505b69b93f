#include "platform/host/files/long_paths.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace dirka {

namespace {

// A directory that holds the rest of the path, opened for lookups only (no read permission is
// needed to pass through a directory), and the part of the path still to go, shorter than
// PATH_MAX. Returns -1 with errno set when a directory on the way cannot be opened.
int walkTowards(std::string_view path, std::string_view& rest) {
  int directory = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  rest = path;
  while (directory >= 0 && rest.size() >= PATH_MAX) {
    // The longest run of whole components that fits, cut at a "/".
    const size_t cut = rest.rfind('/', PATH_MAX - 1);
    if (cut == std::string_view::npos || cut == 0) {
      ::close(directory);
      errno = ENAMETOOLONG;
      return -1;
    }
    const std::string part(rest.substr(0, cut));
    const int next = ::openat(directory, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    ::close(directory);
    errno = error;
    directory = next;
    rest.remove_prefix(cut + 1);
  }
  return directory;
}

// The result of `call(directory, rest)` on the directory that holds the rest of a long path, with
// the errno the call left.
template <class Call>
int atLongPath(const std::string& path, Call call) {
  std::string_view rest;
  const int directory = walkTowards(path, rest);
  if (directory < 0) return -1;
  const int result = call(directory, std::string(rest).c_str());
  const int error = errno;
  ::close(directory);
  errno = error;
  return result;
}

}  // namespace

int openHostPath(const std::string& path, int flags) {
  if (path.size() < PATH_MAX) return ::open(path.c_str(), flags | O_CLOEXEC);
  return atLongPath(path, [flags](int directory, const char* rest) {
    return ::openat(directory, rest, flags | O_CLOEXEC);
  });
}

int statHostPath(const std::string& path, struct stat& info) {
  if (path.size() < PATH_MAX) return ::stat(path.c_str(), &info);
  return atLongPath(
      path, [&info](int directory, const char* rest) { return ::fstatat(directory, rest, &info, 0); });
}

int accessHostPath(const std::string& path, int mode) {
  if (path.size() < PATH_MAX) return ::access(path.c_str(), mode);
  return atLongPath(
      path, [mode](int directory, const char* rest) { return ::faccessat(directory, rest, mode, 0); });
}

int statvfsHostPath(const std::string& path, struct statvfs& info) {
  if (path.size() < PATH_MAX) return ::statvfs(path.c_str(), &info);
  return atLongPath(path, [&info](int directory, const char* rest) {
    const int opened = ::openat(directory, rest, O_PATH | O_CLOEXEC);
    if (opened < 0) return -1;
    const int result = ::fstatvfs(opened, &info);
    const int error = errno;
    ::close(opened);
    errno = error;
    return result;
  });
}

}  // namespace dirka
