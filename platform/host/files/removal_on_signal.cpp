/*
 * Arming records the file's directory, name, device and inode in static storage, then puts one
 * handler on the interrupt signals that are not ignored. When such a signal comes, the handler
 * unlinks the entry if it still matches and passes the signal on to the disposition saved in
 * Previous. Disarming clears the flag and restores those dispositions. The directory descriptor is
 * kept as given, not duplicated, so it must stay open until then.
 */
#include "platform/host/files/removal_on_signal.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/processes/held_signals.h"

namespace dirka {

namespace {

// Everything the handler touches is set before it is armed, so that it only calls
// async-signal-safe functions (fstatat, unlinkat, sigaction, sigprocmask, raise).
struct ArmedRemoval {
  volatile sig_atomic_t armed = 0;
  int directory = -1;
  char name[NAME_MAX + 1] = {};
  dev_t device = 0;
  ino_t inode = 0;
};
ArmedRemoval Removal;
struct sigaction Previous[NSIG];
bool Installed[NSIG] = {};

// Clearing the flag before the unlink limits the removal to one attempt per arming, even if
// another signal follows.
void removeArmedFile() {
  if (Removal.armed == 0) return;
  Removal.armed = 0;
  struct stat there {};
  if (::fstatat(Removal.directory, Removal.name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      there.st_dev == Removal.device && there.st_ino == Removal.inode)
    ::unlinkat(Removal.directory, Removal.name, 0);
}

void onInterrupt(int signal, siginfo_t* info, void* context) {
  const int saved = errno;
  removeArmedFile();
  const struct sigaction& previous = Previous[signal];
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    ::sigaction(signal, &previous, nullptr);
    // A signal is blocked while its own handler runs, so raise alone would leave it pending; once
    // unblocked, the restored disposition acts at once.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
  }
  errno = saved;
}

bool ours(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == onInterrupt;
}

}  // namespace

void armRemovalOnSignal(int directory, const std::string& name, int fd) {
  disarmRemovalOnSignal();
  struct stat file {};
  // A name of 255 bytes fits with its terminating null; one of 256 leaves nothing armed.
  if (name.size() >= sizeof Removal.name || ::fstat(fd, &file) != 0) return;
  Removal.directory = directory;
  std::memcpy(Removal.name, name.c_str(), name.size() + 1);
  Removal.device = file.st_dev;
  Removal.inode = file.st_ino;
  Removal.armed = 1;
  struct sigaction action {};
  action.sa_sigaction = onInterrupt;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : InterruptSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : InterruptSignals) {
    // Saved before the handler goes in, because onInterrupt reads this entry as soon as the signal
    // arrives.
    if (::sigaction(signal, nullptr, &Previous[signal]) != 0) continue;
    // An ignored signal does not end the process, and so needs no removal.
    const bool ignored =
        (Previous[signal].sa_flags & SA_SIGINFO) == 0 && Previous[signal].sa_handler == SIG_IGN;
    if (!ignored && !ours(Previous[signal])) Installed[signal] = ::sigaction(signal, &action, nullptr) == 0;
  }
}

void disarmRemovalOnSignal() {
  // Cleared first, so that a signal arriving during the loop is passed on without a removal.
  Removal.armed = 0;
  for (const int signal : InterruptSignals) {
    if (!Installed[signal]) continue;
    Installed[signal] = false;
    struct sigaction current {};
    // Another part of the program that set its own disposition meanwhile keeps it.
    if (::sigaction(signal, nullptr, &current) == 0 && ours(current))
      ::sigaction(signal, &Previous[signal], nullptr);
  }
}

}  // namespace dirka
