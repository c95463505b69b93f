#pragma once
// DOS 8.3 aliases for the host names of one directory.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/packed_names.h"

namespace dirka {

/// An alias held in place: an 8.3 name never needs more than 12 bytes.
struct ShortName {
  std::array<char, 12> bytes{};
  uint8_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};

/// The DOS alias of each host name of one directory (raw bytes, any order, never "." or ".."), into
/// aliases[i] for names[i] (aliases holds one per name). A name that is a valid 8.3 name once
/// upper-cased keeps that form; every other name, and every name but the byte-smallest among those
/// equal when upper-cased, gets a basis cut short and a "~N" tail. Tails are numbered in the byte
/// order of the host names, so an alias depends only on the set of names, and no two aliases in the
/// directory are equal. Aliases are code page 437 bytes and never hold a control code. The work is
/// spread over up to `threads` threads.
void makeShortNames(const PackedNames& names, std::span<ShortName> aliases, size_t threads = 1);

struct DirectoryTails;

/// When a set settles the tails of its names: all of them as it is made, or only where the names
/// asked for need them (until more are asked for than a listing of the first entries asks).
enum class AliasSettling : uint8_t { AtOnce, BySubtree };

/// The directories from this many names on settle by subtree for a listing of their first entries:
/// there the first entries leave most of the tails unsettled. In smaller ones their families hold
/// most of the names, and forming the families costs more than it saves.
constexpr size_t SubtreesFrom = 50000;

/// The settling for a set of `names` names asked for a listing's first entries (firstEntries) or
/// for every name (a whole listing, or a spec tested against every alias).
inline AliasSettling settlingFor(size_t names, bool firstEntries) {
  return firstEntries && names >= SubtreesFrom ? AliasSettling::BySubtree : AliasSettling::AtOnce;
}

/// The aliases of one directory's names (those makeShortNames gives), each numbered when first
/// asked for: making the set converts every name and groups the names waiting for a tail into
/// families (one basis and extension each); asking for an alias numbers the names of its tail
/// counter, and those only. Settled AtOnce, the set finds every counter as it is made; BySubtree,
/// it settles the counters only where the names asked for need them: the subtree of the bases that
/// share a prefix of the name's basis, as long as the tail needs. So listing the first entries of a
/// large directory settles and numbers the tails of their families, not of the whole directory.
/// The names stay where they are and unchanged while the set is in use.
class ShortNames {
public:
  ShortNames(const PackedNames& names, size_t threads, AliasSettling settling = AliasSettling::BySubtree);
  ~ShortNames();
  ShortNames(const ShortNames&) = delete;
  ShortNames& operator=(const ShortNames&) = delete;
  /// The alias of names[i]; valid while the set lives.
  const ShortName& operator[](size_t i);

private:
  const PackedNames& names_;
  std::vector<ShortName> aliases_;
  std::unique_ptr<DirectoryTails> tails_;
};

/// The same for names held elsewhere, in the order given.
std::vector<ShortName> makeShortNames(std::span<const std::string_view> hostNames);
/// The same aliases as strings.
std::vector<std::string> makeShortNames(const std::vector<std::string>& hostNames);

/// Whether the host name is a valid 8.3 name once upper-cased, that text then in `alias`: its alias,
/// unless a byte-smaller name of the directory upper-cases to the same text.
bool isPlainShortName(std::string_view hostName, ShortName& alias);

/// The alias makeShortNames gives names[index], made from the few names that can change it: those
/// whose alias basis shares its first characters and its extension (case twins among them), and
/// plain names holding a "~". Most names are passed over after a look at their first bytes.
ShortName shortNameIn(const PackedNames& names, size_t index);

}  // namespace dirka
