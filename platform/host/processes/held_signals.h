#pragma once
// Scoped signal dispositions for the moments when a file is being written that must never be left
// half-made: interrupts wait until the write is over, and a file size limit makes the write fail
// (EFBIG) instead of ending the process.

#include <signal.h>

namespace dirka {

/// The asynchronous signals that end the process by default: interrupt, hang-up, termination,
/// quit, the user signals, the timers and the CPU limit.
inline constexpr int InterruptSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

/// Holds back the interrupt signals until destroyed; they are delivered then, in the state the
/// write left.
class HeldInterrupts {
public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
  sigset_t previous_;
};

/// Ignores SIGXFSZ until destroyed, so that a write past the file size limit fails with EFBIG and
/// the caller can clean up and say so; the earlier disposition comes back afterwards.
class IgnoredFileSizeSignal {
public:
  IgnoredFileSizeSignal();
  ~IgnoredFileSizeSignal();
  IgnoredFileSizeSignal(const IgnoredFileSizeSignal&) = delete;
  IgnoredFileSizeSignal& operator=(const IgnoredFileSizeSignal&) = delete;

private:
  struct sigaction previous_ {};
};

}  // namespace dirka
