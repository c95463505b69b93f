#pragma once
// A process that can open hardly any more files, for the tests of what a host service does when
// no descriptor is to be had.

#include <sys/resource.h>

namespace dirka {

/// While it lives, the process can open only `spare` (0 or 1) more descriptors: the limit on
/// open descriptors is lowered to the lowest free one plus `spare`. The limit comes back after.
/// Sanitizer checks that have not run before may need descriptors of their own, so a test runs
/// what it starves once before.
class ScarceDescriptors {
public:
  explicit ScarceDescriptors(int spare);
  ~ScarceDescriptors();
  ScarceDescriptors(const ScarceDescriptors&) = delete;
  ScarceDescriptors& operator=(const ScarceDescriptors&) = delete;

private:
  rlimit saved_{};
};

}  // namespace dirka
