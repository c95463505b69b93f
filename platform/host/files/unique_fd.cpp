/*
 * Swaps the held descriptor, closing the old one unless it is negative.
 */
#include "platform/host/files/unique_fd.h"

#include <unistd.h>

namespace dirka {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace dirka
