#include "platform/host/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/files/write_all.h"
#include "platform/host/processes/held_signals.h"

namespace dirka {

namespace {

constexpr std::string_view CopyMark = ".dirka-new";
constexpr size_t RandomLetters = 8;
// Another process taking every random name tried is past chance: the replacement gives up then.
constexpr int MostNamesTried = 16;

std::string randomLetters() {
  constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[RandomLetters] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's random numbers, a clock's nanoseconds and the process stand in.
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    auto mix =
        static_cast<unsigned long>(time.tv_nsec) * 2654435761UL ^ static_cast<unsigned long>(::getpid());
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005UL + 1442695040888963407UL;
    }
  }
  std::string letters;
  for (const unsigned char byte : bytes) letters += Letters[byte % Letters.size()];
  return letters;
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec now() {
  timespec time{};
  ::clock_gettime(CLOCK_REALTIME, &time);
  return time;
}

/// The turn of one replacement among those in a directory, held as a lock on the directory until
/// destroyed, so that the removal of stale copies never takes the copy of a replacement running
/// at the same time. Where the directory cannot be read or locked the replacement goes on without
/// its turn, as it would alone.
class DirectoryTurn {
public:
  explicit DirectoryTurn(int directory) : fd_(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~DirectoryTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryTurn(const DirectoryTurn&) = delete;
  DirectoryTurn& operator=(const DirectoryTurn&) = delete;

  // Removes the copies that earlier, killed replacements of this user left: regular files whose
  // names begin with `prefix`, made before this replacement began. Anything else is left alone.
  void removeStaleCopies(const std::string& prefix, const timespec& start) const {
    if (fd_ < 0) return;
    DIR* listing = ::fdopendir(::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
      if (std::string_view(entry->d_name).substr(0, prefix.size()) != prefix) continue;
      struct stat info {};
      if (::fstatat(fd_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
          info.st_uid == ::geteuid() && earlier(info.st_mtim, start))
        ::unlinkat(fd_, entry->d_name, 0);
    }
    ::closedir(listing);
  }

  // Makes a rename in the directory durable. The new file is in place already, so a failure here
  // changes nothing the caller could act on.
  void flush() const {
    if (fd_ >= 0) ::fsync(fd_);
  }

private:
  int fd_;
};

/// The new file: unnamed until `name` is set, closed and (while named) removed unless renamed.
class NewFile {
public:
  explicit NewFile(int directory) : directory_(directory) {}
  ~NewFile() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlinkat(directory_, name.c_str(), 0);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  int fd = -1;
  std::string name;

private:
  int directory_;
};

bool unnamedFilesUnsupported(HostError error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Opens the new file with `mode` (less the umask): unnamed where the file system allows it, else
// under a temporary name no other file has.
HostError openNewFile(int directory, const std::string& prefix, NewFileName naming, unsigned mode,
                      NewFile& file) {
  if (naming == NewFileName::UnnamedWherePossible) {
    file.fd = ::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (file.fd >= 0) return {};
    if (!unnamedFilesUnsupported(HostError::last())) return HostError::last();
  }
  for (int tried = 0; tried < MostNamesTried; ++tried) {
    const std::string name = prefix + "." + randomLetters();
    file.fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       static_cast<mode_t>(mode));
    if (file.fd >= 0) {
      file.name = name;
      return {};
    }
    if (errno != EEXIST) return HostError::last();
  }
  return HostError(EEXIST);
}

// Gives an unnamed new file a temporary name, the only way to rename it over the target. The
// descriptor itself is linked where the kernel allows it (since Linux 6.10 for the user who opened
// it; before, only with CAP_DAC_READ_SEARCH), else its /proc name, a slower look-up.
HostError nameNewFile(int directory, const std::string& prefix, NewFile& file) {
  if (!file.name.empty()) return {};
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (int tried = 0; tried < MostNamesTried; ++tried) {
    const std::string name = prefix + "." + randomLetters();
    if (::linkat(file.fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST &&
         ::linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
      file.name = name;
      return {};
    }
    if (errno != EEXIST) return HostError::last();
  }
  return HostError(EEXIST);
}

// The old file's owner and group where this user may give them (root, or a group the user is in).
// Then its permission bits, without the set-user and set-group bits.
HostError keepOwnerAndMode(int fd, const struct stat& old, OldOwner oldOwner) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      if (oldOwner == OldOwner::MustBeKept) return HostError(EPERM);
      (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  return ::fchmod(fd, old.st_mode & 0777) == 0 ? HostError() : HostError::last();
}

HostError writeReplacement(const PlacedName& place, std::string_view bytes, const ReplaceOptions& options,
                           const DirectoryTurn& turn, const timespec& start) {
  const int directory = place.directory.get();
  struct stat old {};
  const bool existed = ::fstatat(directory, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  // A rename would put a file in the place of a FIFO, a device, a link or a directory there.
  if (existed && !S_ISREG(old.st_mode)) return HostError(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  const std::string prefix = copyNamePrefix(place.name);
  turn.removeStaleCopies(prefix, start);
  NewFile file(directory);
  if (const HostError error = openNewFile(directory, prefix, options.naming, options.newFileMode, file))
    return error;
  if (const HostError error = writeAll(file.fd, bytes)) return error;
  if (existed) {
    if (const HostError error = keepOwnerAndMode(file.fd, old, options.oldOwner)) return error;
  }
  const bool flushed = options.durability == Durability::Flushed;
  if (flushed && ::fsync(file.fd) != 0) return HostError::last();
  if (const HostError error = nameNewFile(directory, prefix, file)) return error;
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return HostError::last();
  if (::renameat(directory, file.name.c_str(), directory, place.name.c_str()) != 0) return HostError::last();
  file.name.clear();
  if (flushed) turn.flush();
  return {};
}

}  // namespace

std::string copyNamePrefix(const std::string& name) {
  // Cut so that the temporary names stay within the longest name a directory entry can have.
  return "." + name.substr(0, NAME_MAX - 2 - CopyMark.size() - RandomLetters) + std::string(CopyMark);
}

HostError replaceByRename(const PlacedName& place, std::string_view bytes, const ReplaceOptions& options) {
  // The turn is awaited before interrupts are held, so that a long wait can still be interrupted;
  // a copy that a replacement killed meanwhile left is older than this one's start.
  const DirectoryTurn turn(place.directory.get());
  const timespec start = now();
  const HeldInterrupts held;
  const IgnoredFileSizeSignal sizeLimitFails;
  return writeReplacement(place, bytes, options, turn, start);
}

}  // namespace dirka
