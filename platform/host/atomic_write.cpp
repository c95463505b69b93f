/*
 * Replaces a file by filling a hidden temporary beside it and renaming that over the target. The
 * steps run strictly in the order create, write, set mode, flush, close, rename, flush directory,
 * and an error before the rename takes effect ends in unlinking the temporary. The target's
 * directory must exist beforehand; makeDirectories builds such chains by recursion, and both tasks
 * split paths with parentDirectory.
 */
#include "platform/host/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/write_all.h"

namespace dirka {

namespace {

class BlockedSignals {
public:
  BlockedSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  // Restores the saved mask instead of unblocking, so a signal the caller had already blocked
  // stays blocked; one that arrived meanwhile is delivered now.
  ~BlockedSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
  sigset_t previous_;
};

// Writes, sets the mode, flushes and closes; the errno of the first failure, or 0.
int fillAndClose(int fd, std::string_view bytes, unsigned mode) {
  int error = writeAll(fd, bytes);
  if (error == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Closes even after a failure, but keeps the earlier errno.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

std::string parentDirectory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  const BlockedSignals held;
  const std::string directory = parentDirectory(path);
  const size_t slash = path.find_last_of('/');
  // Same directory, because rename cannot cross file systems: "etc/app.conf" gives
  // "etc/.app.conf.XXXXXX", whose X's mkostemp overwrites in place.
  std::string temporary =
      directory + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fillAndClose(fd, bytes, mode);
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // Makes the rename itself durable; the new file is in place already, so a failure changes nothing.
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

int makeDirectories(const std::string& path, unsigned mode) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = parentDirectory(path);
  // "." and "/" are their own parents, which ends the recursion.
  if (parent != path) {
    if (const int error = makeDirectories(parent, mode); error != 0) return error;
  }
  // Another run may have made it meanwhile.
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return errno;
  return 0;
}

}  // namespace dirka
