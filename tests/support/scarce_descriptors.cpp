/*
 * Lowers the soft limit on open descriptors and puts the saved limits back on destruction.
 */
#include "support/scarce_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace dirka {

ScarceDescriptors::ScarceDescriptors(int spare) {
  if (spare < 0 || spare > 1) throw std::invalid_argument("only 0 or 1 spare descriptors are exact");
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowestFree < 0 || ::getrlimit(RLIMIT_NOFILE, &saved_) != 0) throw std::runtime_error("no descriptor");
  ::close(lowestFree);
  rlimit scarce = saved_;
  // open() returns the lowest free number and the limit is one above the highest allowed: with 5
  // free, spare 0 allows nothing new and spare 1 just 5.
  scarce.rlim_cur = static_cast<rlim_t>(lowestFree + spare);
  if (::setrlimit(RLIMIT_NOFILE, &scarce) != 0) throw std::runtime_error("cannot lower the limit");
}

ScarceDescriptors::~ScarceDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

}  // namespace dirka
