#pragma once
// DOS 8.3 aliases for the host names of one directory.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dirka {

/// An alias held in place: an 8.3 name never needs more than 12 bytes.
struct ShortName {
  std::array<char, 12> bytes{};
  uint8_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};

/// The DOS alias of each host name of one directory (raw bytes, any order, never "." or ".."), in
/// the order given. A name that is a valid 8.3 name once upper-cased keeps that form; every other
/// name, and every name but the byte-smallest among those equal when upper-cased, gets a basis cut
/// short and a "~N" tail. Tails are numbered in the byte order of the host names, so an alias
/// depends only on the set of names, and no two aliases in the directory are equal. Aliases are
/// code page 437 bytes and never hold a control code.
std::vector<ShortName> makeShortNames(std::span<const std::string_view> hostNames);

/// The alias makeShortNames gives hostNames[index], from the names sharing its extension only.
ShortName shortNameIn(std::span<const std::string_view> hostNames, size_t index);

/// The same aliases as strings.
std::vector<std::string> makeShortNames(const std::vector<std::string>& hostNames);

}  // namespace dirka
