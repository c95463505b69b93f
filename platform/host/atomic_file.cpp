#include "platform/host/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/host/directories.h"
#include "platform/host/held_signals.h"
#include "platform/host/write_all.h"

namespace dirka {

namespace {

constexpr std::string_view TemporarySuffix = ".dirka-new";
constexpr int MostLinksFollowed = 40;  // as the kernel does before ELOOP

std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A copy that an earlier, killed replacement left: a regular file of this user, made before the
// replacement now running began. Anything else of that name is left alone.
void removeStaleCopy(const std::string& temporary, const timespec& start) {
  struct stat info {};
  if (::lstat(temporary.c_str(), &info) != 0) return;
  if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && earlier(info.st_mtim, start)) {
    ::unlink(temporary.c_str());
  }
}

timespec now() {
  timespec time{};
  ::clock_gettime(CLOCK_REALTIME, &time);
  return time;
}

/// The new file: unnamed until `name` is set, closed and (while named) removed unless committed.
class NewFile {
public:
  ~NewFile() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
  }
  int fd = -1;
  std::string name;
};

bool unnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Opens the new file with `mode` (less the umask): unnamed where the file system allows it, else
// under the temporary name.
int openNewFile(const std::string& directory, const std::string& temporary, NewFileName naming, unsigned mode,
                NewFile& file) {
  if (naming == NewFileName::UnnamedWherePossible) {
    file.fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (file.fd >= 0) return 0;
    if (!unnamedFilesUnsupported(errno)) return errno;
  }
  file.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   static_cast<mode_t>(mode));
  if (file.fd < 0) return errno;
  file.name = temporary;
  return 0;
}

// Gives an unnamed new file the temporary name, the only way to rename it over the target. The
// descriptor itself is linked where the kernel allows it (since Linux 6.10 for the user who opened
// it; before, only with CAP_DAC_READ_SEARCH), else its /proc name, a slower look-up.
int nameNewFile(NewFile& file, const std::string& temporary) {
  if (!file.name.empty()) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  if (::linkat(file.fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) != 0 &&
      ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno;
  file.name = temporary;
  return 0;
}

// The old file's owner and group where this user may give them (root, or a group the user is in);
// otherwise the new file keeps this user's. Then its permission bits: a write would have cleared
// the set-user and set-group bits, so they are not kept.
int keepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

/// The turn of one replacement among those of files in a directory, held as a lock on the
/// directory until destroyed. A file's temporary name is always the same, so two replacements at
/// once would find it taken, or take each other's copy for one that a killed replacement left.
/// Where the directory cannot be locked (unreadable, or no locks on its file system) the
/// replacement goes on without its turn, as it would alone.
class DirectoryTurn {
public:
  explicit DirectoryTurn(const std::string& directory)
      : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~DirectoryTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryTurn(const DirectoryTurn&) = delete;
  DirectoryTurn& operator=(const DirectoryTurn&) = delete;

  // Makes a rename in the directory durable. The new file is in place already, so a failure here
  // changes nothing the caller could act on.
  void flush() const {
    if (fd_ >= 0) ::fsync(fd_);
  }

private:
  int fd_;
};

int writeReplacement(const std::string& target, std::string_view bytes, const ReplaceOptions& options,
                     const DirectoryTurn& turn, const timespec& start, ReadyFile& ready) {
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // A rename would put a file in the place of a FIFO, a device or a directory that is there.
  if (existed && !S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
  const std::string directory = directoryOf(target);
  const std::string temporary = temporaryNameFor(target);
  removeStaleCopy(temporary, start);
  NewFile file;
  // The ready file was made as the defaults make one, unnamed and with mode 0666.
  if (options.naming == NewFileName::UnnamedWherePossible &&
      options.newFileMode == ReplaceOptions{}.newFileMode)
    file.fd = ready.take(directory);
  if (file.fd < 0) {
    if (const int error = openNewFile(directory, temporary, options.naming, options.newFileMode, file);
        error != 0)
      return error;
  }
  if (const int error = writeAll(file.fd, bytes); error != 0) return error;
  if (existed) {
    if (const int error = keepOwnerAndMode(file.fd, old); error != 0) return error;
  }
  const bool flushed = options.durability == Durability::Flushed;
  if (flushed && ::fsync(file.fd) != 0) return errno;
  if (const int error = nameNewFile(file, temporary); error != 0) return error;
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return errno;
  if (::rename(file.name.c_str(), target.c_str()) != 0) return errno;
  file.name.clear();
  if (flushed) turn.flush();
  return 0;
}

// The kernel's rule for protected symbolic links, which a link followed by hand must keep too: in
// a sticky directory that anyone may write (/tmp), only a link of this user or of the directory's
// owner is followed.
bool mayFollow(const std::string& link, const struct stat& linkInfo) {
  struct stat directory {};
  if (::stat(directoryOf(link).c_str(), &directory) != 0) return false;
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == directory.st_uid;
}

// resolveLinks, with what lstat found at the target it ends at (`found` false when nothing is
// there).
int resolveLinks(const std::string& path, std::string& target, struct stat& info, bool& found) {
  std::string current = path;
  for (int followed = 0; followed <= MostLinksFollowed; ++followed) {
    found = ::lstat(current.c_str(), &info) == 0;
    if (!found) {
      if (errno != ENOENT) return errno;
      target = current;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      target = current;
      return 0;
    }
    if (!mayFollow(current, info)) return EACCES;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
    if (length < 0) return errno;
    if (static_cast<size_t>(length) == sizeof link) return ENAMETOOLONG;
    const std::string_view named(link, static_cast<size_t>(length));
    current = named[0] == '/' ? std::string() : directoryOf(current) + "/";
    current += named;
  }
  return ELOOP;
}

// canReplace, given what lstat found at the target.
bool canReplace(const std::string& target, const struct stat& info, bool found, ReadyFile& ready) {
  if (found) {
    // A device, a FIFO, a file with other names, or someone else's file is written where it is.
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return false;
    if (info.st_uid != ::geteuid() && ::geteuid() != 0) return false;
    // A file this user may not write stays protected: the ordinary open refuses it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  }
  const std::string directory = directoryOf(target);
  // An unnamed file takes no name in the directory, so it needs neither the directory's turn nor
  // the removal of a stale copy.
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ready = ReadyFile(fd, directory);
    return true;
  }
  if (!unnamedFilesUnsupported(errno)) return false;
  const DirectoryTurn turn(directory);
  const std::string temporary = temporaryNameFor(target);
  removeStaleCopy(temporary, now());
  NewFile probe;
  return openNewFile(directory, temporary, NewFileName::NamedFromStart, 0666, probe) == 0;
}

}  // namespace

int resolveLinks(const std::string& path, std::string& target) {
  struct stat info {};
  bool found = false;
  return resolveLinks(path, target, info, found);
}

bool resolveReplaceable(const std::string& path, std::string& target, ReadyFile& ready) {
  struct stat info {};
  bool found = false;
  return resolveLinks(path, target, info, found) == 0 && canReplace(target, info, found, ready);
}

std::string temporaryNameFor(const std::string& target) {
  // Cut so that the temporary name stays within the longest name a directory entry can have.
  std::string name = nameOf(target).substr(0, NAME_MAX - 1 - TemporarySuffix.size());
  return directoryOf(target) + "/." + name + std::string(TemporarySuffix);
}

ReadyFile::ReadyFile(ReadyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), directory_(std::move(other.directory_)) {}

ReadyFile& ReadyFile::operator=(ReadyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    directory_ = std::move(other.directory_);
  }
  return *this;
}

ReadyFile::~ReadyFile() {
  if (fd_ >= 0) ::close(fd_);
}

int ReadyFile::take(const std::string& directory) {
  if (fd_ < 0 || directory != directory_) return -1;
  return std::exchange(fd_, -1);
}

bool canReplace(const std::string& target) {
  ReadyFile unused;
  return canReplace(target, unused);
}

bool canReplace(const std::string& target, ReadyFile& ready) {
  struct stat info {};
  const bool found = ::lstat(target.c_str(), &info) == 0;
  if (!found && errno != ENOENT) return false;
  return canReplace(target, info, found, ready);
}

int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options,
                ReadyFile ready) {
  std::string target;
  if (const int error = resolveLinks(path, target); error != 0) return error;
  // The turn is awaited before interrupts are held, so that a long wait can still be interrupted;
  // a copy that a replacement killed meanwhile left is older than this one's start.
  const DirectoryTurn turn(directoryOf(target));
  const timespec start = now();
  const HeldInterrupts held;
  const IgnoredFileSizeSignal sizeLimitFails;
  return writeReplacement(target, bytes, options, turn, start, ready);
}

}  // namespace dirka
