#include "platform/host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/host/files/write_all.h"
#include "platform/host/terminal/key_decoder.h"

namespace dirka {

namespace {

// How long the start-up waits for the cursor-position reply, and how long after the query a
// slow terminal's reply is still expected (and waited for before the terminal is handed back).
constexpr long ReplyWaitMilliseconds = 300;
constexpr long LateReplyMilliseconds = 1000;
// How often a job continued in the background looks whether it is in the foreground again.
constexpr long ForegroundCheckMilliseconds = 100;

// Everything the signal handlers touch is prepared in advance, so that they only call
// async-signal-safe functions (tcsetattr, write, poll, read, sigaction, raise).
struct SessionState {
  bool active = false;              // the handlers are installed
  bool raw = false;                 // keys are read from the terminal in raw mode
  volatile sig_atomic_t taken = 0;  // the terminal is in the program's modes
  termios saved{};
  termios rawModes{};
  char restoreBytes[64] = {};
  volatile sig_atomic_t restoreLength = 0;  // dropped while the handlers are installed
  volatile sig_atomic_t replyLate = 0;
  long replyDeadline = 0;
};
SessionState Session;
volatile sig_atomic_t RedrawRequested = 0;
volatile sig_atomic_t ResizeRequested = 0;

// The signals whose default action ends the process (besides the real-time ones); each restores
// the terminal first and then ends the process as its default action does (SIGQUIT with a core).
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                 SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int WakingSignals[] = {SIGCONT, SIGWINCH};

// What each signal did before the session took it over, restored at the session's end.
struct sigaction PreviousActions[NSIG];
bool TakenOver[NSIG] = {};

bool isStopSignal(int signal) {
  return std::find(std::begin(StopSignals), std::end(StopSignals), signal) != std::end(StopSignals);
}

long nowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Reads one byte from `fd`, waiting at most until `deadline` milliseconds of the monotonic clock.
bool readByteBefore(int fd, long deadline, char& byte) {
  for (;;) {
    const long left = deadline - nowMilliseconds();
    if (left <= 0) return false;
    pollfd wanted{fd, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// Reads and drops the bytes of a late cursor-position reply, so that it does not reach the
// shell once the terminal is handed back; gives up at the time a reply could still come.
void drainLateReply() {
  if (Session.replyLate == 0) return;
  Session.replyLate = 0;
  char byte = 0;
  while (readByteBefore(STDIN_FILENO, Session.replyDeadline, byte) && byte != 'R') {
  }
}

// True when the program's process group owns the terminal (a job in the background must not
// change the modes the shell uses).
bool inForeground() {
  const pid_t owner = ::tcgetpgrp(Session.raw ? STDIN_FILENO : STDOUT_FILENO);
  return owner < 0 || owner == ::getpgrp();
}

// `bySignal`: the run is cut short wherever the cursor is, so the shell's next words start on
// a line of their own.
void releaseTerminal(bool bySignal) {
  if (Session.taken == 0) return;
  Session.taken = 0;
  drainLateReply();
  // Nothing is left to tell a failure to on the way out.
  (void)writeAll(STDOUT_FILENO,
                 std::string_view(Session.restoreBytes, static_cast<size_t>(Session.restoreLength)));
  if (bySignal) (void)writeAll(STDOUT_FILENO, "\r\n");
  if (Session.raw && inForeground()) ::tcsetattr(STDIN_FILENO, TCSANOW, &Session.saved);
}

void takeTerminal() {
  if (Session.raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &Session.rawModes);
  Session.taken = 1;
}

// After a stop: the terminal comes back when the job runs in the foreground again.
void resume() {
  if (!Session.active) return;
  if (Session.taken == 0 && inForeground()) takeTerminal();
  if (Session.taken != 0) RedrawRequested = 1;
}

void setDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void unblock(int signal) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void endBy(int signal) {
  releaseTerminal(true);
  setDisposition(signal, SIG_DFL);
  unblock(signal);
  ::raise(signal);
  // A fault (SIGSEGV, SIGBUS) raised by an instruction comes back with the default action when
  // the handler returns; any other signal has ended the process above.
}

void stopHere(int signal, const struct sigaction& ours) {
  releaseTerminal(true);
  setDisposition(signal, SIG_DFL);
  unblock(signal);
  ::raise(signal);  // the process stops here until it is continued
  ::sigaction(signal, &ours, nullptr);
  resume();
}

void onSignal(int signal, siginfo_t* info, void*);

struct sigaction handlerAction() {
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  // Interrupted system calls restart; the key wait (ppoll) wakes up regardless.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  // No handler runs inside another one: each sees the terminal in a settled state.
  sigemptyset(&action.sa_mask);
  for (int s : EndingSignals) sigaddset(&action.sa_mask, s);
  for (int s : StopSignals) sigaddset(&action.sa_mask, s);
  for (int s : WakingSignals) sigaddset(&action.sa_mask, s);
  return action;
}

void onSignal(int signal, siginfo_t* info, void*) {
  const int saved = errno;
  if (signal == SIGCONT) {
    resume();
  } else if (signal == SIGWINCH) {
    ResizeRequested = 1;
  } else if (isStopSignal(signal)) {
    stopHere(signal, handlerAction());
  } else if (signal == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) {
    // The kernel's signal for a write to a closed pipe: the write fails with EPIPE instead.
  } else {
    endBy(signal);
  }
  errno = saved;
}

void takeOver(int signal) {
  struct sigaction& previous = PreviousActions[signal];
  if (::sigaction(signal, nullptr, &previous) != 0) return;
  const bool byDefault = (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL;
  // A signal the parent left ignored (a background job, nohup) stays ignored, and a handler
  // already there (a sanitizer's) stays. SIGPIPE the host itself ignores at start-up.
  const bool ignoredByUs =
      signal == SIGPIPE && (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
  if (!byDefault && !ignoredByUs) return;
  const struct sigaction ours = handlerAction();
  TakenOver[signal] = ::sigaction(signal, &ours, nullptr) == 0;
}

void restoreAtExit() { releaseTerminal(false); }

}  // namespace

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool inputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool terminalTakesEscapes(const char* term) {
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

TerminalSize terminalSize() {
  TerminalSize size;
  winsize window{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
  }
  return size;
}

void beginTerminalSession(bool rawKeys, std::string_view restoreBytes) {
  const size_t length = std::min(restoreBytes.size(), sizeof Session.restoreBytes);
  std::copy_n(restoreBytes.begin(), length, Session.restoreBytes);
  Session.restoreLength = static_cast<sig_atomic_t>(length);
  Session.raw = false;
  if (rawKeys && ::tcgetattr(STDIN_FILENO, &Session.saved) == 0) {
    Session.rawModes = Session.saved;
    Session.rawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    Session.rawModes.c_cc[VMIN] = 1;
    Session.rawModes.c_cc[VTIME] = 0;
    Session.raw = true;
  }
  static bool exitHookSet = false;
  if (!exitHookSet) exitHookSet = std::atexit(restoreAtExit) == 0;
  if (!Session.active) {
    RedrawRequested = 0;
    ResizeRequested = 0;
    for (int signal : EndingSignals) takeOver(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) takeOver(signal);
    for (int signal : StopSignals) takeOver(signal);
    for (int signal : WakingSignals) takeOver(signal);
    Session.active = true;
  }
  takeTerminal();
}

void endTerminalSession() {
  if (!Session.active) return;
  releaseTerminal(false);
  Session.active = false;
  Session.raw = false;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (TakenOver[signal]) ::sigaction(signal, &PreviousActions[signal], nullptr);
    TakenOver[signal] = false;
  }
}

void dropRestoreBytes() { Session.restoreLength = 0; }

int queryCursorRow(int fallback, std::string& typedAhead) {
  // The answer comes from the terminal itself, also when keys are read from a pipe.
  const bool keysFromTerminal = Session.raw;
  const int fd = keysFromTerminal ? STDIN_FILENO : ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fallback;
  termios saved{};
  const bool borrowed = !keysFromTerminal && ::tcgetattr(fd, &saved) == 0;
  if (borrowed) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ::tcsetattr(fd, TCSANOW, &quiet);
  }
  // A failed question gets no reply, which the wait below takes as it comes.
  (void)writeAll(STDOUT_FILENO, "\x1b[6n");
  const long sent = nowMilliseconds();
  // Nothing reads a borrowed terminal later, so a slow reply is waited for here.
  const long deadline = sent + (borrowed ? LateReplyMilliseconds : ReplyWaitMilliseconds);
  std::string received;
  int row = fallback;
  bool answered = false;
  char byte = 0;
  while (!answered && readByteBefore(fd, deadline, byte)) {
    received += byte;
    const size_t start = received.rfind("\x1b[");
    if (byte != 'R' || start == std::string::npos) continue;
    const CursorReply reply = decodeCursorReply(std::string_view(received).substr(start));
    if (reply.length == 0) continue;
    if (reply.row > 0) row = reply.row;
    received.resize(start);
    answered = true;
  }
  if (keysFromTerminal) {
    typedAhead += received;
    if (!answered) {
      Session.replyDeadline = sent + LateReplyMilliseconds;
      Session.replyLate = 1;
    }
  }
  if (borrowed) ::tcsetattr(fd, TCSANOW, &saved);
  if (!keysFromTerminal) ::close(fd);
  return row;
}

bool cursorReplyLate() { return Session.replyLate != 0; }
void cursorReplyArrived() { Session.replyLate = 0; }

bool takeRedrawRequest() {
  if (RedrawRequested == 0) return false;
  RedrawRequested = 0;
  return true;
}

bool takeResizeRequest() {
  if (ResizeRequested == 0) return false;
  ResizeRequested = 0;
  return true;
}

InputWait waitForInput() {
  sigset_t waking;
  sigset_t previous;
  sigemptyset(&waking);
  for (int signal : WakingSignals) sigaddset(&waking, signal);
  // The requests are checked with the waking signals blocked, and ppoll unblocks them only while
  // it waits, so that a request made just before the wait still ends it.
  ::sigprocmask(SIG_BLOCK, &waking, &previous);
  InputWait result = InputWait::Ready;
  for (;;) {
    if (RedrawRequested != 0 || ResizeRequested != 0) {
      result = InputWait::Woken;
      break;
    }
    if (Session.active && Session.taken == 0) {
      // Continued in the background: the keys are the shell's, and the shell's fg gives the
      // terminal back to a running job without a signal, so the wait watches for that.
      if (inForeground()) {
        takeTerminal();
        RedrawRequested = 1;
        continue;
      }
      const timespec pause{0, ForegroundCheckMilliseconds * 1000000L};
      ::ppoll(nullptr, 0, &pause, &previous);
      continue;
    }
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    const int ready = ::ppoll(&wanted, 1, nullptr, &previous);
    if (ready < 0 && errno == EINTR) continue;
    break;  // ready, or an error that the read after it reports
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

bool inputReady(int milliseconds) {
  pollfd wanted{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&wanted, 1, milliseconds);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

void sleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace dirka
