#pragma once
// The names of one directory packed one after another, each followed by a NUL: no allocation and
// no pointer per name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/name_room.h"

namespace dirka {

/// Names in one buffer of their own, grown as they are added; or in a part of a NameRoom that
/// several readers fill side by side, and then put together without a copy (addPart). Each name
/// is known by where it begins: a name ends where the next one begins, but for the last name of
/// a part, which ends at its NUL (there the next one begins in the next part, marked as such).
class PackedNames {
public:
  /// The most bytes the names may take, terminators included.
  static constexpr size_t MostBytes = (size_t{1} << 31) - 1;

  PackedNames() = default;
  /// Names to be added into `capacity` bytes of `room` from byte `at` on.
  PackedNames(std::shared_ptr<NameRoom> room, size_t at, size_t capacity);

  /// Room for about this many names of this many bytes in all, so that reading fills in place.
  void reserve(size_t names, size_t bytes) {
    offsets_.reserve(names + 1);
    if (!room_) bytes_.reserve(bytes);
  }
  void add(std::string_view name);
  /// The same for a name followed by its NUL where it lies (as the kernel hands names out): one
  /// copy of both. In a part of a room, a name that finds no room left is not added, and the part
  /// is full from then on.
  void addTerminated(const char* name, size_t size) {
    if (room_) {
      addToPart(name, size);
      return;
    }
    if (bytes_.size() + size + 1 > MostBytes) tooMany();
    bytes_.append(name, size + 1);
    offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  /// Whether a name of this part of a room found no room.
  bool full() const { return full_; }
  /// Adds the names of a part of the same room (or the first part), their bytes left where they
  /// lie.
  void addPart(const PackedNames& part);

  size_t size() const { return offsets_.size() - 1; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    const char* const begin = cName(i);
    const uint32_t next = offsets_[i + 1];
    if ((next & PartStart) == 0) [[likely]]
      return {begin, next - (offsets_[i] & Offset) - 1};
    return {begin, std::char_traits<char>::length(begin)};
  }
  /// The name as a C string, for the calls that take a path relative to the directory.
  const char* cName(size_t i) const { return data() + (offsets_[i] & Offset); }
  /// Asks the processor for where name i starts, ahead of reading it.
  void prefetchOffset(size_t i) const { __builtin_prefetch(&offsets_[i]); }

private:
  // Where a name begins, in the low 31 bits; the top bit marks the first name of a part that
  // does not follow the name before.
  static constexpr uint32_t PartStart = uint32_t{1} << 31;
  static constexpr uint32_t Offset = PartStart - 1;

  const char* data() const { return room_ ? room_->data() : bytes_.data(); }
  void addToPart(const char* name, size_t size);
  [[noreturn]] static void tooMany();

  std::string bytes_;
  std::shared_ptr<NameRoom> room_;  // when the names lie in a room
  size_t end_ = 0;                  // the part's end in the room
  bool full_ = false;
  bool joined_ = false;  // parts put together, which take no more names
  std::vector<uint32_t> offsets_{0};
};

}  // namespace dirka
