#pragma once
// The current drive and directory as DOS texts, and changing them with the error left pending.

#include <string>
#include <string_view>

namespace dirka {

/// Drive letter, ":", "\" and the current directory of the current drive (C:\ at a root).
std::string getCurrentDirectory();
/// "X:" selects drive X (PendingIoError 15 when it cannot be selected); any other text, with or
/// without a drive, changes that drive's directory (PendingIoError gets the DOS error). Empty: nothing.
void changeDirectory(std::string_view path);

}  // namespace dirka
