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

bool pastSizeLimit(size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

bool outOfRoom(HostError error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Takes the room for `size` bytes: where the file system can reserve it, at once; then the bytes
// past the old end, written before any old byte is touched. On failure the file is cut back to
// `oldSize`, which is all it held.
HostError takeRoom(int fd, std::string_view bytes, off_t oldSize) {
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(fd, 0, 0, size) != 0) {
    // A file system that cannot reserve room gets it taken by the writes below.
    if (const HostError error = HostError::last(); outOfRoom(error)) {
      (void)!::ftruncate(fd, oldSize);
      return error;
    }
  }
  if (size <= oldSize) return {};
  if (const HostError error = writeAllAt(fd, bytes.substr(static_cast<size_t>(oldSize)), oldSize)) {
    (void)!::ftruncate(fd, oldSize);
    return error;
  }
  return {};
}

}  // namespace

HostError writeInPlace(int fd, std::string_view bytes, Durability durability) {
  const HeldInterrupts held;
  const IgnoredFileSizeSignal sizeLimitFails;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return HostError::last();
  if (!S_ISREG(info.st_mode)) return HostError(EINVAL);
  if (pastSizeLimit(bytes.size())) return HostError(EFBIG);
  const off_t oldSize = info.st_size;
  if (const HostError error = takeRoom(fd, bytes, oldSize)) return error;
  const size_t kept = std::min(bytes.size(), static_cast<size_t>(oldSize));
  if (const HostError error = writeAllAt(fd, bytes.substr(0, kept), 0)) return error;
  if (static_cast<off_t>(bytes.size()) < oldSize && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
    return HostError::last();
  if (durability == Durability::Flushed && ::fsync(fd) != 0) return HostError::last();
  return {};
}

}  // namespace dirka
