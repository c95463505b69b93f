#include "platform/host/files/in_place_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/files/write_all.h"
#include "platform/host/processes/held_signals.h"

namespace dirka {

namespace {

// New contents held in memory, in the shape of a spool: a size and ranges written at their offsets.
struct BytesInMemory {
  std::string_view bytes;
  off_t size() const { return static_cast<off_t>(bytes.size()); }
  HostError copyInto(int fd, off_t begin, off_t end) const {
    return writeAllAt(fd, bytes.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)), begin);
  }
};

bool pastSizeLimit(off_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
         static_cast<rlim_t>(size) > limit.rlim_cur;
}

bool outOfRoom(HostError error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Takes the room for the new contents: where the file system can reserve it, at once; then the
// bytes past the old end, written before any old byte is touched. On failure the file is cut back
// to `oldSize`, which is all it held.
template <class Contents>
HostError takeRoom(int fd, const Contents& contents, off_t oldSize) {
  const off_t size = contents.size();
  if (size > 0 && ::fallocate(fd, 0, 0, size) != 0) {
    // A file system that cannot reserve room gets it taken by the writes below.
    if (const HostError error = HostError::last(); outOfRoom(error)) {
      (void)!::ftruncate(fd, oldSize);
      return error;
    }
  }
  if (size <= oldSize) return {};
  if (const HostError error = contents.copyInto(fd, oldSize, size)) {
    (void)!::ftruncate(fd, oldSize);
    return error;
  }
  return {};
}

template <class Contents>
HostError writeContentsInPlace(int fd, const Contents& contents, Durability durability) {
  const HeldInterrupts held;
  const IgnoredFileSizeSignal sizeLimitFails;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return HostError::last();
  if (!S_ISREG(info.st_mode)) return HostError(EINVAL);
  const off_t size = contents.size();
  if (pastSizeLimit(size)) return HostError(EFBIG);
  const off_t oldSize = info.st_size;
  if (const HostError error = takeRoom(fd, contents, oldSize)) return error;
  if (const HostError error = contents.copyInto(fd, 0, std::min(size, oldSize))) return error;
  if (size < oldSize && ::ftruncate(fd, size) != 0) return HostError::last();
  if (durability == Durability::Flushed && ::fsync(fd) != 0) return HostError::last();
  return {};
}

}  // namespace

HostError writeInPlace(int fd, std::string_view bytes, Durability durability) {
  return writeContentsInPlace(fd, BytesInMemory{bytes}, durability);
}

HostError writeInPlace(int fd, const SpoolFile& spool, Durability durability) {
  return writeContentsInPlace(fd, spool, durability);
}

}  // namespace dirka
