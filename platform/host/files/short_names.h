#pragma once
// DOS 8.3 aliases for the host names of one directory.

#include <array>
#include <cstdint>
#include <memory>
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

/// Host names packed one after another, each followed by a NUL, in one buffer: no allocation and no
/// pointer per name.
class PackedNames {
public:
  /// Room for about this many names of this many bytes in all, so that reading fills in place.
  void reserve(size_t names, size_t bytes) {
    offsets_.reserve(names + 1);
    bytes_.reserve(bytes);
  }
  void add(std::string_view name) {
    bytes_.append(name.data(), name.size());
    bytes_ += '\0';
    offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  /// The same for a name followed by its NUL where it lies (as the kernel hands names out): one
  /// copy of both.
  void addTerminated(const char* name, size_t size) {
    bytes_.append(name, size + 1);
    offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  /// Appends every name of another set.
  void append(const PackedNames& other) {
    const auto base = static_cast<uint32_t>(bytes_.size());
    bytes_ += other.bytes_;
    for (size_t i = 1; i < other.offsets_.size(); ++i) offsets_.push_back(base + other.offsets_[i]);
  }
  size_t size() const { return offsets_.size() - 1; }
  /// The bytes the names take, terminators included.
  size_t bytes() const { return bytes_.size(); }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    return {bytes_.data() + offsets_[i], offsets_[i + 1] - offsets_[i] - 1};
  }
  /// The name as a C string, for the calls that take a path relative to the directory.
  const char* cName(size_t i) const { return bytes_.data() + offsets_[i]; }
  /// Asks the processor for where name i starts, ahead of reading it.
  void prefetchOffset(size_t i) const { __builtin_prefetch(&offsets_[i]); }

private:
  std::string bytes_;
  std::vector<uint32_t> offsets_{0};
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

/// The aliases of one directory's names (those makeShortNames gives), each numbered when first
/// asked for: making the set converts every name and finds which names share each tail counter,
/// and asking for an alias numbers the names of its counter, and those only. So listing the first
/// entries of a large directory numbers the tails of their families, not of the whole directory.
/// The names stay where they are and unchanged while the set is in use.
class ShortNames {
public:
  ShortNames(const PackedNames& names, size_t threads);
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
