#pragma once
// Host paths of any length. The kernel refuses a path of PATH_MAX bytes or more in one call, while
// directories can nest deeper than that; such a path is walked from "/" a part at a time, each part
// opened relative to the directory before it.

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

namespace dirka {

/// Opens an absolute host path with the given open flags (O_DIRECTORY, O_PATH, ...; O_CLOEXEC is
/// added). Returns the descriptor, or -1 with errno set.
int openHostPath(const std::string& path, int flags);
/// stat() of an absolute host path of any length, symbolic links followed; 0 or -1 with errno set.
int statHostPath(const std::string& path, struct stat& info);
/// statvfs() of an absolute host path of any length; 0 or -1 with errno set.
int statvfsHostPath(const std::string& path, struct statvfs& info);
/// access() of an absolute host path of any length, for the real user; 0 or -1 with errno set.
int accessHostPath(const std::string& path, int mode);

}  // namespace dirka
