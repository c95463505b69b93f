#pragma once
// Where a user's own files go: the home directory and the XDG base directories below it.

#include <string>
#include <string_view>

namespace dirka {

/// `home` (the value of HOME) when it is an absolute path, else this user's home in the password
/// database; empty when neither is one. Never ends in "/" but for the root itself.
std::string homeDirectory(const char* home);

/// An XDG base directory: `value` (its variable, such as XDG_CONFIG_HOME) when it is an absolute
/// path, else `belowHome` (".config") in the home directory `home`; empty when there is neither.
std::string baseDirectory(const char* value, const std::string& home, std::string_view belowHome);

}  // namespace dirka
