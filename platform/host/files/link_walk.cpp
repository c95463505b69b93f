#include "platform/host/files/link_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace dirka {

namespace {

constexpr int MostLinksFollowed = 40;  // as the kernel does before ELOOP
// How often a name that changes under the walk is looked at again before the walk gives up.
constexpr int MostRetries = 8;

bool mayFollow(const struct stat& directory, const struct stat& link, LinkRule rule) {
  const uid_t self = ::geteuid();
  const bool shared = (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  if (shared && link.st_uid != self && link.st_uid != directory.st_uid) return false;
  return rule == LinkRule::Protected || link.st_uid == self || link.st_uid == 0;
}

// The number that makes up all of `text`, or -1.
int descriptorNumber(std::string_view text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return -1;
  int number = 0;
  for (const char digit : text) number = number * 10 + (digit - '0');
  return number;
}

/// One walk along a path: the directory reached, the text still to walk (empty, or beginning with
/// "/"), and the walked part as text, which tells a link's target by its name.
class Walk {
public:
  Walk(std::string path, LinkRule rule) : rule_(rule), rest_(std::move(path)) {}

  HostError start() {
    const bool absolute = rest_[0] == '/';
    walked_ = absolute ? "" : ".";
    directory_.reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return directory_ ? HostError() : HostError::last();
  }

  // Takes the next component off the text still to walk; `last` when nothing follows it. A path
  // that ends in "/" ends in ".", so that its last component must be a directory.
  std::string next(bool& last) {
    const size_t begin = rest_.find_first_not_of('/');
    if (begin == std::string::npos) {
      rest_.clear();
      last = true;
      return ".";
    }
    const size_t end = rest_.find('/', begin);
    std::string component = rest_.substr(begin, end - begin);
    rest_ = end == std::string::npos ? std::string() : rest_.substr(end);
    last = rest_.empty();
    return component;
  }

  // Puts a last component back, to be looked at again.
  void again(const std::string& component) { rest_ = component; }

  void enter(UniqueFd directory, const std::string& component) {
    directory_ = std::move(directory);
    walked_ += "/" + component;
  }

  // Follows the link open on `link` (O_PATH) in the directory reached, when the rule allows it:
  // its text is walked next, from the root when it is absolute. `descriptor` is set when the
  // text leads to a descriptor of this process.
  HostError follow(int link, int& descriptor) {
    if (++links_ > MostLinksFollowed) return HostError(ELOOP);
    struct stat directoryInfo {};
    struct stat linkInfo {};
    if (::fstat(directory_.get(), &directoryInfo) != 0 || ::fstat(link, &linkInfo) != 0)
      return HostError::last();
    if (!mayFollow(directoryInfo, linkInfo, rule_)) return HostError(EACCES);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0) return HostError::last();
    if (length == 0) return HostError(ENOENT);
    if (static_cast<size_t>(length) == sizeof buffer) return HostError(ENAMETOOLONG);
    const std::string text(buffer, static_cast<size_t>(length));
    const bool absolute = text[0] == '/';
    descriptor = descriptorNamed((absolute ? text : walked_ + "/" + text) + rest_);
    if (descriptor >= 0) return {};
    rest_ = text + rest_;
    if (absolute) return start();
    return {};
  }

  int directory() const { return directory_.get(); }
  PlacedName place(const std::string& name) { return {std::move(directory_), name}; }

private:
  LinkRule rule_;
  std::string rest_;
  std::string walked_;
  UniqueFd directory_;
  int links_ = 0;
};

// Opens the entry `name` of `directory` as itself (a link is not followed).
UniqueFd openEntry(int directory, const std::string& name) {
  return UniqueFd(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

bool isLink(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

HostError openPath(const std::string& path, int flags, unsigned mode, LinkRule rule, OpenedPath& opened,
                   MissingDirectories missing) {
  if (path.empty()) return HostError(ENOENT);
  opened.descriptor = descriptorNamed(path);
  if (opened.descriptor >= 0) return {};
  Walk walk(path, rule);
  if (const HostError error = walk.start()) return error;
  int retries = 0;
  for (;;) {
    bool last = false;
    const std::string name = walk.next(last);
    if (!last && name == ".") continue;
    if (!last) {
      UniqueFd entry = openEntry(walk.directory(), name);
      if (!entry && errno == ENOENT && missing.make && name != "..") {
        // Another run may make it meanwhile.
        if (::mkdirat(walk.directory(), name.c_str(), static_cast<mode_t>(missing.mode)) != 0 &&
            errno != EEXIST)
          return HostError::last();
        entry = openEntry(walk.directory(), name);
      }
      if (!entry) return HostError::last();
      struct stat info {};
      if (::fstat(entry.get(), &info) != 0) return HostError::last();
      if (S_ISDIR(info.st_mode)) {
        walk.enter(std::move(entry), name);
      } else if (!S_ISLNK(info.st_mode)) {
        return HostError(ENOTDIR);
      } else if (const HostError error = walk.follow(entry.get(), opened.descriptor)) {
        return error;
      } else if (opened.descriptor >= 0) {
        return {};
      }
      continue;
    }
    const int fd = ::openat(walk.directory(), name.c_str(), (flags & ~O_CREAT) | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      opened.fd.reset(fd);
      opened.place = walk.place(name);
      return {};
    }
    if (errno == ELOOP) {
      const UniqueFd link = openEntry(walk.directory(), name);
      if (!link) return HostError::last();
      if (!isLink(link.get())) {
        // Replaced meanwhile by something else: looked at again.
        if (++retries > MostRetries) return HostError(ELOOP);
        walk.again(name);
        continue;
      }
      if (const HostError error = walk.follow(link.get(), opened.descriptor)) return error;
      if (opened.descriptor >= 0) return {};
      continue;
    }
    if (errno != ENOENT) return HostError::last();
    if ((flags & O_CREAT) == 0) {
      opened.place = walk.place(name);
      return HostError(ENOENT);
    }
    const int made = ::openat(walk.directory(), name.c_str(), flags | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
    if (made >= 0) {
      opened.fd.reset(made);
      opened.place = walk.place(name);
      opened.created = true;
      return {};
    }
    // Made by another process meanwhile (a file or a link): looked at again.
    if (errno != EEXIST || ++retries > MostRetries) return HostError::last();
    walk.again(name);
  }
}

int descriptorNamed(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                        std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
    if (path.starts_with(prefix)) return descriptorNumber(std::string_view(path).substr(prefix.size()));
  }
  return -1;
}

HostError removeIfSameFile(int directory, const std::string& name, int fd) {
  struct stat file {};
  struct stat there {};
  if (::fstat(fd, &file) != 0) return HostError::last();
  if (::fstatat(directory, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return HostError::last();
  if (there.st_dev != file.st_dev || there.st_ino != file.st_ino) return {};
  return ::unlinkat(directory, name.c_str(), 0) == 0 ? HostError() : HostError::last();
}

}  // namespace dirka
