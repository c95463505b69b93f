/*
 * Scope guards that change signal handling on construction and restore the saved state on
 * destruction: one blocks signals for the calling thread, the other ignores SIGXFSZ process-wide.
 */
#include "platform/host/processes/held_signals.h"

#include <pthread.h>

namespace dirka {

HeldInterrupts::HeldInterrupts() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : InterruptSignals) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldInterrupts::~HeldInterrupts() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

// With the signal ignored, a write beyond the file size limit fails with EFBIG instead of ending
// the process.
IgnoredFileSizeSignal::IgnoredFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous_);
}

IgnoredFileSizeSignal::~IgnoredFileSizeSignal() { ::sigaction(SIGXFSZ, &previous_, nullptr); }

}  // namespace dirka
