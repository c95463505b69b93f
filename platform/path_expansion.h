#pragma once
// Full-path expansion of a path text against the current drive and the current directory of each
// drive.

#include <string>
#include <string_view>

#include "platform/drives.h"

namespace dirka {

/// The drive (given or current), the current directory in front of a relative path, "." and ".."
/// resolved, "/" taken as "\", letters upper-cased; a bare drive gets "\".
std::string expandPath(std::string_view path);
/// The same against the given drives instead of the installed ones.
std::string expandPath(std::string_view path, const Drives& drives);

}  // namespace dirka
