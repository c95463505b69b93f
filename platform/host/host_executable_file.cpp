#include "platform/host/host_executable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/host/write_all.h"

namespace dirka {

namespace {

constexpr int FileNotFound = 2;
constexpr int AccessDenied = 5;
constexpr int InvalidData = 13;
constexpr int WriteFault = 29;

int errorCodeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return AccessDenied;
    default:
      return WriteFault;
  }
}

// Interrupts that would end the program are held back while the copy exists, so the directory
// never keeps a stray copy; they are delivered when the update is over.
class HeldInterrupts {
public:
  HeldInterrupts() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldInterrupts() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
  sigset_t previous_;
};

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  /// Closes now and reports whether the close succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

int readWholeFile(const std::string& path, std::string& bytes, mode_t& mode) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errorCodeOf(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errorCodeOf(errno);
  // A file without its owner's write bit is read-only, also for root, who could rename over it.
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return AccessDenied;
  // The copy belongs to whoever runs the menu, so it must not inherit set-user or set-group rights.
  mode = info.st_mode & 0777;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errorCodeOf(errno);
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

/// Offset of the block: right after the one marker, with room for the block before the end.
bool findBlock(const std::string& bytes, std::string_view marker, size_t size, size_t& offset) {
  const size_t first = bytes.find(marker);
  if (first == std::string::npos || bytes.find(marker, first + 1) != std::string::npos) return false;
  offset = first + marker.size();
  return offset + size <= bytes.size();
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. The new file is already in place, so a failure here changes
// nothing the user could act on.
void flushDirectory(const std::string& directory) {
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Writes the bytes as a new file beside `path` with the given mode and renames it over `path`.
int replaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string directory = directoryOf(path);
  std::string copyPath = directory + "/." + name + ".XXXXXX";
  FileDescriptor copy(::mkostemp(copyPath.data(), O_CLOEXEC));
  if (copy.get() < 0) return errorCodeOf(errno);
  const bool written = (errno = writeAll(copy.get(), bytes)) == 0 && ::fchmod(copy.get(), mode) == 0 &&
                       ::fsync(copy.get()) == 0 && copy.close() &&
                       ::rename(copyPath.c_str(), path.c_str()) == 0;
  if (!written) {
    const int error = errno;
    ::unlink(copyPath.c_str());
    return errorCodeOf(error);
  }
  flushDirectory(directory);
  return 0;
}

// Patches the block that follows the marker in the file at `path`, as writeSettingsBlock says.
int patchSettingsBlock(const std::string& path, std::string_view marker, const uint8_t* block, size_t size) {
  const HeldInterrupts held;
  std::string bytes;
  mode_t mode = 0;
  if (const int error = readWholeFile(path, bytes, mode); error != 0) return error;
  size_t offset = 0;
  if (!findBlock(bytes, marker, size, offset)) return InvalidData;
  bytes.replace(offset, size, reinterpret_cast<const char*>(block), size);
  return replaceFile(path, bytes, mode);
}

}  // namespace

int HostExecutableFile::writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) {
  const std::string path = process_.ownExePath();
  if (path.empty()) return FileNotFound;
  return patchSettingsBlock(path, marker, block, size);
}

}  // namespace dirka
