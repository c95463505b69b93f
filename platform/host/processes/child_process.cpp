/*
 * Runs a helper program as a child process, feeds it input, collects both its outputs and kills it
 * when it overruns its time. runCommand makes four pipes and forks; the fourth tells the parent
 * whether the exec worked, while exchange pumps the other three. One deadline, taken before the
 * fork, covers both the exchange and the wait for the exit. The parent closes the child's pipe
 * ends right after the fork, since it sees end of file only when no writer is left.
 */
#include "platform/host/processes/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace dirka {

namespace {

// The environment of this process with the locale forced to C, so that the tools' messages can
// be read back whatever the user's language.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // An inherited LC_ALL is left out, so that the one added below is the only one.
    if (std::strncmp(*entry, "LC_ALL=", 7) != 0) result.emplace_back(*entry);
  }
  result.emplace_back("LC_ALL=C");
  return result;
}

// The pointers lead into the strings, so the vector must outlive them unchanged. The closing null
// is what exec needs to find the end.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Setting -1 keeps the Pipe destructor from closing a descriptor twice, and makes poll skip it.
void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

struct Pipe {
  int read = -1;
  int write = -1;
  bool open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  ~Pipe() {
    closeIfOpen(read);
    closeIfOpen(write);
  }
};

enum class Exchange { Finished, TimedOut, Failed };

// Moves bytes between the parent and the child until both output pipes are closed or time is up.
Exchange exchange(Pipe& in, Pipe& out, Pipe& err, std::string_view input, CommandResult& result,
                  std::chrono::steady_clock::time_point deadline) {
  size_t written = 0;
  if (input.empty()) closeIfOpen(in.write);
  // Without this, a large input could block the parent in write while the child blocks on a full
  // output pipe that nobody reads.
  if (in.write >= 0) ::fcntl(in.write, F_SETFL, O_NONBLOCK);
  while (out.read >= 0 || err.read >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so 0.4 ms left counts as 0 and ends the exchange.
    if (left.count() <= 0) return Exchange::TimedOut;
    pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      result.error = HostError::last();
      return Exchange::Failed;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, including a hang-up without data, where read returns 0 and the
      // pipe is closed.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.output : result.errors).append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        closeIfOpen(i == 0 ? out.read : err.read);
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      // A pipe may take only part of the input; written marks where the next round goes on.
      const ssize_t put = ::write(in.write, input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<size_t>(put);
      // A reader that went away (EPIPE) has refused the rest; its exit code tells why.
      if ((put < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
        closeIfOpen(in.write);
      }
    }
  }
  return Exchange::Finished;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input,
                         int timeoutMilliseconds) {
  CommandResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  Pipe in, out, err, execFailure;
  if (argv.empty() || !in.open() || !out.open() || !err.open() || !execFailure.open()) return result;
  // The argument and environment arrays are built before the fork, so the child need not allocate
  // memory between fork and exec.
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = childEnvironment();
  std::vector<char*> argp = pointersTo(arguments);
  std::vector<char*> envp = pointersTo(environment);

  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    ::dup2(in.read, STDIN_FILENO);
    ::dup2(out.write, STDOUT_FILENO);
    ::dup2(err.write, STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    ::execvpe(argp[0], argp.data(), envp.data());
    const int error = errno;
    (void)!::write(execFailure.write, &error, sizeof error);
    ::_exit(127);
  }
  closeIfOpen(in.read);
  closeIfOpen(out.write);
  closeIfOpen(err.write);
  closeIfOpen(execFailure.write);
  int execError = 0;
  // A successful exec closes the child's write end, so the read returns 0 bytes; a failed one
  // delivers a whole errno. The parent's own write end must be closed by now, or the read would
  // never end.
  result.started = ::read(execFailure.read, &execError, sizeof execError) != sizeof execError;

  const Exchange exchanged =
      result.started ? exchange(in, out, err, input, result, deadline) : Exchange::Failed;
  int status = 0;
  // Closed outputs do not mean that the child has ended, so its exit is polled every 5 ms until
  // the deadline.
  while (exchanged == Exchange::Finished) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return result;
    }
    if (done < 0 && errno != EINTR) return result;
    if (std::chrono::steady_clock::now() >= deadline) break;
    ::usleep(5000);
  }
  // Reached after a timeout, a failed exchange or a failed exec; only the first counts as timed
  // out.
  result.timedOut = result.started && !result.error;
  ::kill(pid, SIGKILL);
  // The killed child is still waited for, so that no zombie remains.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace dirka
