#pragma once
// The directory a host path lies in.

#include <string>

namespace dirka {

/// The directory part of a path ("." for a bare name, "/" for a name in the root).
std::string directoryOf(const std::string& path);

}  // namespace dirka
