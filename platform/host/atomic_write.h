#pragma once
// Replacing a file so that its path names either the old or the new contents, never a part.

#include <string>
#include <string_view>

namespace dirka {

/// Writes `bytes` to a new file beside `path` with the permission bits `mode`, flushes it to disk
/// and renames it over `path`. Returns 0, or the errno of the failure, after which the new file is
/// removed and `path` is as it was. Interrupts are held back meanwhile, so no stray copy is left.
int writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode);

/// The directory part of a path ("." for a bare name, "/" for a name in the root).
std::string parentDirectory(const std::string& path);

/// Creates the directory and any missing parents with `mode`. Returns 0 or the errno of the failure.
int makeDirectories(const std::string& path, unsigned mode);

}  // namespace dirka
