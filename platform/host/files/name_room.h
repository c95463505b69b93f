#pragma once
// Address space for the names that several threads read side by side, each into a part of its
// own, so that together they lie in one place without being copied there.

#include <cstddef>

namespace dirka {

class NameRoom {
public:
  /// `bytes` of address space, zero-filled and taken from the system only where written; throws
  /// std::bad_alloc when the system refuses it.
  explicit NameRoom(size_t bytes);
  ~NameRoom();
  NameRoom(const NameRoom&) = delete;
  NameRoom& operator=(const NameRoom&) = delete;

  char* data() const { return data_; }
  size_t size() const { return size_; }

private:
  char* data_;
  size_t size_;
};

}  // namespace dirka
