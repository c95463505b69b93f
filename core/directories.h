#pragma once
// The current drive and directory as DOS texts, and changing them.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

/// Drive letter, ":", "\" and the current directory of the current drive (C:\ at a root).
std::string getCurrentDirectory();
/// "X:" selects drive X (InvalidDrive when it cannot be selected); any other text, with or without
/// a drive, changes that drive's directory and returns how that went. Empty: nothing.
Status changeDirectory(std::string_view path);

}  // namespace dirka
