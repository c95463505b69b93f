/*
 * Both functions loop until the view is empty, dropping from its front what each call took; the
 * positioned one advances its offset by the same amount.
 */
#include "platform/host/files/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace dirka {

HostError writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so a fixed error is returned instead of looping forever.
    if (put <= 0) return put == 0 ? HostError(ENOSPC) : HostError::last();
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return {};
}

HostError writeAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put == 0 ? HostError(ENOSPC) : HostError::last();
    bytes.remove_prefix(static_cast<size_t>(put));
    offset += put;
  }
  return {};
}

}  // namespace dirka
