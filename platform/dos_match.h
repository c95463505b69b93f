#pragma once
// The rules by which a DOS directory search selects entries, shared by every search implementation.

#include <cstdint>
#include <string_view>

namespace dirka {

/// Whether a directory entry name (NAME.EXT in upper case, a dot only before an extension, or "."
/// or "..") matches a wildcard spec. Both are taken as a name field of 8 and an extension field of
/// 3 characters, blank-filled; characters past a field's width are ignored. In the spec a "*" makes
/// the rest of its field match anything, a "?" matches any character including a filling blank, and
/// other characters match without regard to case. "." and ".." are a name field with a blank
/// extension, so "*.*", "*." and "??" match them the way DOS does.
bool dosNameMatches(std::string_view name, std::string_view spec);

/// Whether the spec matches every name ("*.*", "????????.???"), so that a search need not test each.
bool dosSpecMatchesAll(std::string_view spec);

/// Whether an entry with this attribute byte is returned for the search attribute: volume labels
/// (08h) never; an entry with hidden (02h), system (04h) or directory (10h) bits only when the
/// search attribute holds every one of them; any other entry always.
bool dosAttributeEligible(uint8_t attribute, uint8_t searchAttribute);

}  // namespace dirka
