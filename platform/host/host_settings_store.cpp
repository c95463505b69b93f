/*
 * Finds, reads and writes a program's settings file in the user's configuration directory, and
 * judges whether the running executable could be rewritten in place. The constructor settles the
 * home and configuration directories once; userFilePath builds a path from them that readUserFile
 * and writeUserFile take. An empty path means that no place is known: reading then gives the
 * default result and writing gives ENOENT.
 */
#include "platform/host/host_settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/atomic_file.h"
#include "platform/host/directories.h"

namespace dirka {

namespace {

constexpr unsigned PrivateDirectoryMode = 0700;
constexpr unsigned NewFileMode = 0600;

// A lone "/" is kept, since stripping it would leave an empty path.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// HOME when it is set to an absolute path, else the password database's home of this user.
std::string homeDirectory(const char* home) {
  if (absolute(home)) return withoutTrailingSlashes(home);
  const passwd* entry = ::getpwuid(::geteuid());
  if (entry != nullptr && absolute(entry->pw_dir)) return withoutTrailingSlashes(entry->pw_dir);
  return {};
}

}  // namespace

HostSettingsStore::HostSettingsStore(const Process& process, const char* configHome, const char* home)
    : process_(process), home_(homeDirectory(home)) {
  // A null, empty or relative configHome gives way to .config below the home directory. With no
  // home either, configHome_ stays empty.
  if (absolute(configHome)) {
    configHome_ = withoutTrailingSlashes(configHome);
  } else if (!home_.empty()) {
    configHome_ = home_ + "/.config";
  }
}

std::string HostSettingsStore::userFilePath(std::string_view program) const {
  if (configHome_.empty()) return {};
  return configHome_ + "/dirka/" + std::string(program) + ".conf";
}

std::string HostSettingsStore::shownPath(const std::string& path) const {
  // With home "/home/u", "/home/u/x" is shown as "~/x" but "/home/us/x" stays whole, because a
  // slash must follow the prefix. A home of "/" is never shortened.
  if (home_.size() > 1 && path.size() > home_.size() && path.compare(0, home_.size(), home_) == 0 &&
      path[home_.size()] == '/') {
    return "~" + path.substr(home_.size());
  }
  return path;
}

UserFileText HostSettingsStore::readUserFile(const std::string& path, size_t limit) const {
  UserFileText result;
  if (path.empty()) return result;
  // Non-blocking, so that a FIFO put in the file's place cannot hang the start of every run.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A missing file is no error: the result keeps its default state and empty text.
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.state = errno == EISDIR ? UserFileText::State::NotAFile : UserFileText::State::Unreadable;
    result.why = errno == EISDIR ? "is a directory" : std::string("cannot be read: ") + std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.state = UserFileText::State::NotAFile;
    result.why = S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
    ::close(fd);
    return result;
  }
  result.state = UserFileText::State::Read;
  char buffer[1 << 14];
  // Reading goes one byte past the limit at least, so a file that is too long shows itself by its
  // size. With a limit of 1000, a longer file comes back cut to 1001 bytes.
  while (result.text.size() <= limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      result.state = UserFileText::State::Unreadable;
      result.why = std::string("cannot be read: ") + std::strerror(errno);
      // Text read before the failure is dropped, so half a file is not taken for a whole one.
      result.text.clear();
      break;
    }
    result.text.append(buffer, static_cast<size_t>(got));
  }
  if (result.text.size() > limit + 1) result.text.resize(limit + 1);
  ::close(fd);
  return result;
}

bool HostSettingsStore::executableRewritable() const {
  const std::string path = process_.ownExePath();
  if (path.empty() || path.rfind("/usr/", 0) == 0) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid != ::geteuid() || (info.st_mode & S_IWUSR) == 0) return false;
  // The directory must be writable too, because replacing the executable means creating a file
  // beside it and renaming that over it. AT_EACCESS tests the effective user, like the owner check
  // above.
  return ::faccessat(AT_FDCWD, directoryOf(path).c_str(), W_OK, AT_EACCESS) == 0;
}

// Returns 0 or an errno value. Links are resolved first, so that the directories are made where
// the target lies and not where the link lies.
int HostSettingsStore::writeUserFile(const std::string& path, std::string_view text) {
  if (path.empty()) return ENOENT;
  // A dotfiles manager's link is saved through to the file it names, made where it is missing.
  std::string target;
  if (const int error = resolveLinks(path, target); error != 0) return error;
  if (const int error = makeDirectories(directoryOf(target), PrivateDirectoryMode); error != 0) return error;
  return replaceFile(target, text, {.newFileMode = NewFileMode});
}

}  // namespace dirka
