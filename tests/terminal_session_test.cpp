#include "platform/host/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace dirka {
namespace {

extern "C" void ownHandler(int) {}

// The session hands every signal back as it found it: one left ignored (nohup) must stay ignored
// while the printer job runs after the session, and a handler of the caller comes back too.
TEST(TerminalSessionTest, EndingTheSessionRestoresTheSignalsAsFound) {
  const auto hangUp = std::signal(SIGHUP, SIG_IGN);
  const auto terminate = std::signal(SIGTERM, ownHandler);
  beginTerminalSession(false, "");
  EXPECT_EQ(std::signal(SIGHUP, SIG_IGN), SIG_IGN) << "an ignored signal is left alone";
  endTerminalSession();
  EXPECT_EQ(std::signal(SIGHUP, hangUp), SIG_IGN);
  EXPECT_EQ(std::signal(SIGTERM, terminate), ownHandler);
}

// The kernel's SIGPIPE for a write to a closed pipe is no request to end: the write fails.
TEST(TerminalSessionTest, AWriteToAClosedPipeFailsInsteadOfEndingTheProcess) {
  beginTerminalSession(false, "");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  errno = 0;
  EXPECT_EQ(::write(fds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(fds[1]);
  endTerminalSession();
}

// A child's session writes its line end on the way out to /dev/null, not into the test's output.
void quietChild() { ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO); }

// Waits up to two seconds for a change of the child's state; the status, or -1 for none.
int waitForChild(pid_t child) {
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG | WUNTRACED | WCONTINUED) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// A stop signal stops the process (it used to re-enter its handler for ever), and the
// continue asks for a redraw.
TEST(TerminalSessionTest, AStopSignalStopsAndTheContinueAsksForARedraw) {
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      quietChild();
      // A group of its own under this process is not orphaned (the kernel drops stop signals
      // sent to an orphaned group, as the test runner's may be).
      ::setpgid(0, 0);
      beginTerminalSession(false, "");
      ::raise(signal);
      ::_exit(takeRedrawRequest() ? 0 : 1);
    }
    const int stopped = waitForChild(child);
    if (stopped == -1) ::kill(child, SIGKILL);
    ASSERT_NE(stopped, -1) << "the child did not stop";
    EXPECT_TRUE(WIFSTOPPED(stopped));
    ::kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// A signal that ends the process, sent by another one, still ends it with its own status.
TEST(TerminalSessionTest, AnEndingSignalEndsTheProcessWithItsOwnStatus) {
  for (int signal : {SIGUSR1, SIGALRM, SIGTERM, SIGPIPE}) {
    SCOPED_TRACE(signal);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      quietChild();
      beginTerminalSession(false, "");
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  }
}

}  // namespace
}  // namespace dirka
