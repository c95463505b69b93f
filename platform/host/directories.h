#pragma once
// The directory a host path lies in, and making a directory with its missing parents.

#include <string>

namespace dirka {

/// The directory part of a path ("." for a bare name, "/" for a name in the root).
std::string directoryOf(const std::string& path);

/// Creates the directory and any missing parents with `mode` (less the umask). Returns 0 or the
/// errno of the failure; a directory that is there already, or is made meanwhile, is no failure.
int makeDirectories(const std::string& path, unsigned mode);

}  // namespace dirka
