/*
 * Puts the terminal on standard input and output into raw key mode, puts it back, and answers
 * questions about its size, cursor and waiting keys. beginTerminalSession fills one shared record
 * with the modes it finds and the restore bytes; endTerminalSession, the exit hook and the signal
 * handlers all restore from that record. The continue handler enters raw mode again and sets a
 * flag that takeRedrawRequest hands over once. The cursor query works with raw keys or, without
 * them, through a terminal it opens and changes for a moment.
 */
#include "platform/host/terminal_session.h"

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

#include "platform/host/write_all.h"

namespace dirka {

namespace {

// Everything the signal handlers touch is prepared in advance, so a restore only calls
// tcsetattr and write.
struct SessionState {
  bool active = false;
  // Set only after tcgetattr has filled `saved`, so modes that were never read are not applied.
  bool raw = false;
  termios saved{};
  termios rawModes{};
  // Fixed storage, since a signal handler must not allocate. Restore bytes beyond 64 are cut off.
  char restoreBytes[64] = {};
  size_t restoreLength = 0;
};
SessionState Session;
// The signals the session handles, and what each did before it began, restored at its end.
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT};
struct sigaction PreviousActions[std::size(HandledSignals)];
// Set inside a handler and read by the main flow, hence the volatile sig_atomic_t.
volatile sig_atomic_t RedrawRequested = 0;

void restoreModes() {
  if (Session.raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &Session.saved);
  writeAll(STDOUT_FILENO, std::string_view(Session.restoreBytes, Session.restoreLength));
}

void enterRawModes() {
  if (Session.raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &Session.rawModes);
}

// Raising the signal again with its default action lets the parent see that the process died of
// it. The signal is blocked while its own handler runs, so the raise takes effect when the handler
// returns.
void onFatalSignal(int signal) {
  const int saved = errno;
  restoreModes();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

void installHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a key read wakes up and can redraw after a continue
  ::sigaction(signal, &action, nullptr);
}

void onContinue(int) {
  // The interrupted code may be about to test errno, as the poll loops here do.
  const int saved = errno;
  // The shell may have set its own modes while the job was stopped.
  enterRawModes();
  RedrawRequested = 1;
  errno = saved;
}

void onStop(int signal) {
  const int saved = errno;
  restoreModes();
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // stops here until continued
  installHandler(signal, onStop);
  onContinue(SIGCONT);
  errno = saved;
}

// An atexit hook cannot be withdrawn, so after endTerminalSession the active flag keeps it from
// restoring again.
void restoreAtExit() {
  if (Session.active) restoreModes();
}

long nowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // 2 s and 500000000 ns give 2500. A monotonic clock keeps deadlines right when the wall clock is
  // set.
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Reads one byte from `fd`, waiting at most until `deadline` milliseconds of the monotonic clock.
bool readByteBefore(int fd, long deadline, char& byte) {
  for (;;) {
    // Worked out anew on each turn, so signals that interrupt the poll do not lengthen the wait.
    const long left = deadline - nowMilliseconds();
    if (left <= 0) return false;
    pollfd wanted{fd, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    // End of input (a read of 0) and other errors count as no byte, which also ends the caller's
    // loop.
    return false;
  }
}

}  // namespace

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool inputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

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
  Session.restoreLength = std::min(restoreBytes.size(), sizeof Session.restoreBytes);
  std::memcpy(Session.restoreBytes, restoreBytes.data(), Session.restoreLength);
  if (rawKeys && ::tcgetattr(STDIN_FILENO, &Session.saved) == 0) {
    Session.rawModes = Session.saved;
    // ISIG is left alone, so the interrupt and stop keys still send their signals.
    Session.rawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With VMIN 1 and VTIME 0 a read waits for one byte, without a time limit.
    Session.rawModes.c_cc[VMIN] = 1;
    Session.rawModes.c_cc[VTIME] = 0;
    Session.raw = true;
  }
  // The record is filled before the handlers go in, because a signal can arrive from here on. A
  // second begin skips this block; otherwise the session's own handlers would be recorded as the
  // previous actions.
  if (!Session.active) {
    std::atexit(restoreAtExit);
    for (size_t i = 0; i < std::size(HandledSignals); ++i) {
      const int signal = HandledSignals[i];
      // A signal the parent left ignored (a background job, nohup) stays ignored.
      const bool known = ::sigaction(signal, nullptr, &PreviousActions[i]) == 0;
      if (!known || PreviousActions[i].sa_handler == SIG_IGN) continue;
      installHandler(signal, signal == SIGTSTP ? onStop : signal == SIGCONT ? onContinue : onFatalSignal);
    }
  }
  Session.active = true;
  // The modes change last, once the hook and handlers that undo the change are in place.
  enterRawModes();
}

void endTerminalSession() {
  if (!Session.active) return;
  restoreModes();
  Session.active = false;
  Session.raw = false;
  for (size_t i = 0; i < std::size(HandledSignals); ++i) {
    ::sigaction(HandledSignals[i], &PreviousActions[i], nullptr);
  }
}

int queryCursorRow(int fallback, std::string& typedAhead) {
  // The answer comes from the terminal itself, also when keys are read from a pipe.
  const bool keysFromTerminal = Session.raw;
  const int fd = keysFromTerminal ? STDIN_FILENO : ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fallback;
  termios saved{};
  const bool borrowed = !keysFromTerminal && ::tcgetattr(fd, &saved) == 0;
  // With line editing and echo on, the answer would appear on the screen and stay unread until
  // Enter.
  if (borrowed) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ::tcsetattr(fd, TCSANOW, &quiet);
  }
  writeAll(STDOUT_FILENO, "\x1b[6n");
  // One deadline covers the whole answer, not each byte.
  const long deadline = nowMilliseconds() + 300;
  std::string received;
  int row = fallback;
  char byte = 0;
  while (readByteBefore(fd, deadline, byte)) {
    received += byte;
    // With "a" typed first, the bytes are a, ESC, "[12;5R". The last ESC [ is at index 1, strtol
    // reads 12 and stops at the semicolon, and cutting back to index 1 leaves "a" as typed ahead.
    const size_t start = received.rfind("\x1b[");
    if (byte != 'R' || start == std::string::npos) continue;
    const std::string answer = received.substr(start + 2);
    char* end = nullptr;
    const long value = std::strtol(answer.c_str(), &end, 10);
    if (end == nullptr || *end != ';') continue;
    if (value > 0) row = static_cast<int>(value);
    received.resize(start);
    break;
  }
  // Only bytes taken from standard input are handed back, since a later read of it would miss
  // them. If no answer came, that is everything received.
  if (keysFromTerminal) typedAhead += received;
  if (borrowed) ::tcsetattr(fd, TCSANOW, &saved);
  if (!keysFromTerminal) ::close(fd);
  return row;
}

bool takeRedrawRequest() {
  if (RedrawRequested == 0) return false;
  RedrawRequested = 0;
  return true;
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
  // nanosleep leaves the unslept time in `left`, so a signal does not start the sleep afresh.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace dirka
