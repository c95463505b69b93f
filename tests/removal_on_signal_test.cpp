// A file made for a report is removed when a signal ends the process first, and the signal then
// ends the process as it would have, through the handler that was there before.

#include "platform/host/files/removal_on_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/host/files/unique_fd.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

void onUsr1(int, siginfo_t*, void*) {
  constexpr char Note[] = "handled";
  const int fd = ::open("handled", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  (void)!::write(fd, Note, sizeof Note - 1);
  ::_exit(7);
}

struct Case {
  const char* name;
  int signal;
  bool earlierHandler;
  bool armed;
  int exitStatus;  // -1: ended by the signal
};

class RemovalOnSignalTest : public ::testing::TestWithParam<Case> {
protected:
  const ScratchDirectory scratch{"dirka-removal-test-"};
};

// Each case runs in a child that makes the file, arms (or arms and disarms) its removal and sends
// itself the signal.
TEST_P(RemovalOnSignalTest, RemovesTheFileAndEndsAsTheSignalWould) {
  const Case& c = GetParam();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(scratch.path().c_str()) != 0) ::_exit(90);
    if (c.earlierHandler) {
      struct sigaction action {};
      action.sa_sigaction = onUsr1;
      action.sa_flags = SA_SIGINFO;
      ::sigaction(c.signal, &action, nullptr);
    }
    const UniqueFd directory(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd file(::open("report.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    armRemovalOnSignal(directory.get(), "report.txt", file.get());
    if (!c.armed) disarmRemovalOnSignal();
    ::raise(c.signal);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.exitStatus < 0) {
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
  }
  EXPECT_EQ(fs::exists(scratch.path() / "report.txt"), !c.armed);
  EXPECT_EQ(fs::exists(scratch.path() / "handled"), c.earlierHandler);
}

INSTANTIATE_TEST_SUITE_P(Signals, RemovalOnSignalTest,
                         ::testing::Values(Case{"termination", SIGTERM, false, true, -1},
                                           Case{"interrupt", SIGINT, false, true, -1},
                                           Case{"an earlier handler", SIGUSR1, true, true, 7},
                                           Case{"disarmed", SIGTERM, false, false, -1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             name += c == ' ' || c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace dirka
