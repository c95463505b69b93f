#include "platform/host/files/name_room.h"

#include <sys/mman.h>

#include <new>

namespace dirka {

NameRoom::NameRoom(size_t bytes) : data_(nullptr), size_(bytes) {
  // Not counted against the memory the system may promise: most of the room is never written.
  void* mapped =
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(mapped);
}

NameRoom::~NameRoom() { ::munmap(data_, size_); }

}  // namespace dirka
