#include "platform/host/files/host_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/files/atomic_file.h"
#include "platform/host/files/directories.h"
#include "platform/host/files/in_place_file.h"
#include "platform/host/files/link_walk.h"
#include "platform/host/files/user_directories.h"

namespace dirka {

namespace {

constexpr unsigned PrivateDirectoryMode = 0700;
constexpr unsigned NewFileMode = 0600;

// The settings file's place comes from the environment, which another user may have set (sudo -E):
// only links of this user or of root are followed on the way.
constexpr LinkRule SettingsLinks = LinkRule::OwnOrRootOnly;

// True when root is to leave the file alone: it has a second name and another owner than its
// directory, so it may be any file that a user linked into a directory of theirs.
bool otherUsersSecondName(int directory, const struct stat& file) {
  if (::geteuid() != 0 || file.st_nlink <= 1) return false;
  struct stat owner {};
  return ::fstat(directory, &owner) != 0 || owner.st_uid != file.st_uid;
}

bool hasExtendedAttributes(int fd) { return ::flistxattr(fd, nullptr, 0) > 0; }

}  // namespace

HostSettingsStore::HostSettingsStore(const Process& process, const char* configHome, const char* home)
    : process_(process), home_(homeDirectory(home)) {
  configHome_ = baseDirectory(configHome, home_, ".config");
}

std::string HostSettingsStore::userFilePath(std::string_view program) const {
  if (configHome_.empty()) return {};
  return configHome_ + "/dirka/" + std::string(program) + ".conf";
}

std::string HostSettingsStore::shownPath(const std::string& path) const {
  if (home_.size() > 1 && path.size() > home_.size() && path.compare(0, home_.size(), home_) == 0 &&
      path[home_.size()] == '/') {
    return "~" + path.substr(home_.size());
  }
  return path;
}

UserFileText HostSettingsStore::readUserFile(const std::string& path, size_t limit) const {
  UserFileText result;
  if (path.empty()) return result;
  OpenedPath file;
  // Non-blocking, so that a FIFO put in the file's place cannot hang the start of every run.
  const HostError error = openPath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, SettingsLinks, file);
  if (error == ENOENT || error == ENOTDIR) return result;
  if (error) {
    result.state = UserFileText::State::Unreadable;
    result.why = std::string("cannot be read: ") + std::strerror(error.number());
    return result;
  }
  struct stat info {};
  if (file.descriptor >= 0 || ::fstat(file.fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.state = UserFileText::State::NotAFile;
    result.why = S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
    return result;
  }
  if (otherUsersSecondName(file.place.directory.get(), info)) {
    result.state = UserFileText::State::Unreadable;
    result.why = "is a second name of another user's file, which root does not read";
    return result;
  }
  result.state = UserFileText::State::Read;
  char buffer[1 << 14];
  while (result.text.size() <= limit) {
    const ssize_t got = ::read(file.fd.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      result.state = UserFileText::State::Unreadable;
      result.why = std::string("cannot be read: ") + std::strerror(errno);
      result.text.clear();
      break;
    }
    result.text.append(buffer, static_cast<size_t>(got));
  }
  if (result.text.size() > limit + 1) result.text.resize(limit + 1);
  return result;
}

bool HostSettingsStore::executableRewritable() const {
  const std::string path = process_.ownExePath();
  if (path.empty() || path.rfind("/usr/", 0) == 0) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid != ::geteuid() || (info.st_mode & S_IWUSR) == 0) return false;
  return ::faccessat(AT_FDCWD, directoryOf(path).c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

// Writes the settings file at `path` as writeUserFile says.
HostError writeSettingsFile(const std::string& path, std::string_view text) {
  if (path.empty()) return HostError(ENOENT);
  OpenedPath file;
  // Opened for writing as ">" would open it, so that a file this user may not write is refused. A
  // dotfiles manager's link is saved through to the file it names, made where it is missing.
  const HostError error = openPath(path, O_WRONLY | O_NONBLOCK | O_NOCTTY, 0, SettingsLinks, file,
                                   {.make = true, .mode = PrivateDirectoryMode});
  if (error == ENOENT && file.place.directory)
    return replaceByRename(file.place, text, {.newFileMode = NewFileMode});
  if (error) return error;
  struct stat info {};
  if (file.descriptor >= 0) return HostError(EINVAL);
  if (::fstat(file.fd.get(), &info) != 0) return HostError::last();
  if (!S_ISREG(info.st_mode)) return HostError(EINVAL);
  if (otherUsersSecondName(file.place.directory.get(), info)) return HostError(EACCES);
  // A new file renamed over the old one loses nothing of a file with one name, no extended
  // attributes (access control lists are some) and an owner this user may give it; any other file
  // is written where it is.
  if (info.st_nlink == 1 && !hasExtendedAttributes(file.fd.get())) {
    const HostError renamed =
        replaceByRename(file.place, text, {.newFileMode = NewFileMode, .oldOwner = OldOwner::MustBeKept});
    if (renamed != EPERM) return renamed;
  }
  return writeInPlace(file.fd.get(), text, Durability::Flushed);
}

}  // namespace

Status HostSettingsStore::writeUserFile(const std::string& path, std::string_view text) {
  return dosStatus(writeSettingsFile(path, text), HostStep::WriteFile);
}

}  // namespace dirka
