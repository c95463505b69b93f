#include "platform/host/files/alias_cache.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <string_view>

#include "platform/host/files/atomic_file.h"
#include "platform/host/files/link_walk.h"
#include "platform/host/files/short_names.h"
#include "platform/host/files/user_directories.h"

namespace dirka {

namespace {

constexpr std::string_view FileName = "aliases";
constexpr unsigned PrivateDirectoryMode = 0700;
constexpr unsigned PrivateFileMode = 0600;
constexpr int64_t Second = 1'000'000'000;
// The cache's place comes from the environment, which another user may have set (sudo -E).
constexpr LinkRule CacheLinks = LinkRule::OwnOrRootOnly;

int64_t nanoseconds(const timespec& time) {
  constexpr int64_t Limit = std::numeric_limits<int64_t>::max() / Second - 1;
  const int64_t seconds = std::clamp<int64_t>(time.tv_sec, -Limit, Limit);
  return seconds * Second + time.tv_nsec;
}

DirectoryStamp stampOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), nanoseconds(info.st_ctim),
          nanoseconds(info.st_mtim)};
}

// A directory or file that this user alone may change.
bool privateToThisUser(const struct stat& info) {
  return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Local file systems that stamp every change of a directory with this machine's clock. A network
// file system takes the server's clock, and others keep coarse times or none of their own.
bool trustedFileSystem(int directory) {
  struct statfs info {};
  if (::fstatfs(directory, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// A mark of the alias rules: the aliases of names that meet most of them (tails of one and two
// digits, case twins, extensions cut, leading dots, blanks, replaced and accented characters). A
// change of the rules changes the mark, and a file written under other rules is not read.
uint64_t aliasRulesMark() {
  static constexpr std::array<std::string_view, 22> Probes = {"Project Files 2024",
                                                              "Project Files 2025",
                                                              "Project Files 2026",
                                                              "Project Files 2027",
                                                              "Project Files 2028",
                                                              "Project Files 2029",
                                                              "Project Files 2030",
                                                              "Project Files 2031",
                                                              "Project Files 2032",
                                                              "Project Files 2033",
                                                              "project.files",
                                                              "readme.txt",
                                                              "README.TXT",
                                                              ".bashrc",
                                                              "a.b.c.d",
                                                              "long name.html",
                                                              "r\xC3\xA9sum\xC3\xA9.pdf",
                                                              "x+y=z",
                                                              "PROJEC~1",
                                                              " lead",
                                                              "\xE2\x82\xAC.txt",
                                                              "ABCDEFGHIJ.TEXT"};
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const ShortName& alias : makeShortNames(Probes)) {
    for (const char byte : alias.view()) hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001B3ull;
    hash = (hash ^ '\n') * 0x100000001B3ull;
  }
  return hash;
}

// The whole of a regular file of at most `limit` bytes; false when it is larger or cannot be read.
bool readWhole(int fd, size_t limit, std::string& bytes) {
  char buffer[1 << 14];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > limit) return false;
  }
}

// The owner of the deepest directory on the way to `path` (itself excluded) that exists, or -1.
long ownerOfNearestAncestor(const std::string& path) {
  std::string ancestor = path;
  while (ancestor.size() > 1) {
    const size_t slash = ancestor.find_last_of('/');
    ancestor = slash == 0 ? std::string("/") : ancestor.substr(0, slash);
    OpenedPath found;
    const HostError error = openPath(ancestor + "/", O_PATH | O_DIRECTORY, 0, CacheLinks, found);
    struct stat info {};
    if (error == 0) return ::fstat(found.fd.get(), &info) == 0 ? static_cast<long>(info.st_uid) : -1;
    if (error != ENOENT) return -1;
  }
  return -1;
}

// Makes the cache directory, and the directories missing on the way, private to this user. Only
// below a directory of this user or of root: root never makes one in another user's home.
UniqueFd madeDirectory(const std::string& path) {
  const long owner = ownerOfNearestAncestor(path);
  if (owner != static_cast<long>(::geteuid()) && owner != 0) return {};
  OpenedPath made;
  if (openPath(path + "/", O_PATH | O_DIRECTORY, 0, CacheLinks, made,
               {.make = true, .mode = PrivateDirectoryMode}) != 0)
    return {};
  struct stat info {};
  if (::fstat(made.fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || !privateToThisUser(info)) return {};
  return std::move(made.fd);
}

}  // namespace

int64_t realTimeNow() {
  timespec time{};
  ::clock_gettime(CLOCK_REALTIME, &time);
  return nanoseconds(time);
}

AliasCache::AliasCache(std::string directory, AliasCacheRules rules)
    : directory_(std::move(directory)), rules_(std::move(rules)) {}

bool AliasCache::worthCaching(int parent, int64_t size) const {
  return !directory_.empty() && size >= rules_.smallestDirectory &&
         (rules_.anyFileSystem || trustedFileSystem(parent));
}

std::string AliasCache::aliasOf(int parent, const std::string& name, const std::function<AliasRead()>& read) {
  struct stat before {};
  if (::fstat(parent, &before) != 0 || !S_ISDIR(before.st_mode) || !worthCaching(parent, before.st_size))
    return read().alias;
  if (!loaded_) load();
  const DirectoryStamp stamp = stampOf(before);
  const int64_t now = rules_.now();
  for (const CachedAlias& entry : entries_) {
    if (entry.directory == stamp && entry.name == name && now >= entry.readAt) {
      ++answered_;
      return entry.alias;
    }
  }
  AliasRead got = read();
  struct stat after {};
  // Changed while it was read, or too recently to tell a later change by its time: not kept.
  if (got.whole && stamp.changed <= now - Second && ::fstat(parent, &after) == 0 && stampOf(after) == stamp)
    keep({stamp, now, name, got.alias});
  return std::move(got.alias);
}

void AliasCache::keep(CachedAlias entry) {
  if (!isWellFormed(entry)) return;
  // Entries of the directory as it was before are of no more use.
  std::erase_if(entries_, [&](const CachedAlias& old) {
    return old.directory.device == entry.directory.device && old.directory.inode == entry.directory.inode &&
           (old.directory != entry.directory || old.name == entry.name);
  });
  entries_.push_back(std::move(entry));
  if (entries_.size() > MostCachedAliases)
    entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(MostCachedAliases));
  changed_ = true;
}

void AliasCache::load() {
  loaded_ = true;
  rulesMark_ = aliasRulesMark();
  OpenedPath file;
  // Non-blocking, so that a FIFO put in the file's place cannot hang the run.
  const HostError error = openPath(directory_ + "/" + std::string(FileName), O_RDONLY | O_NONBLOCK | O_NOCTTY,
                                   0, CacheLinks, file);
  if (error != 0 && error != ENOENT) return;
  if (file.place.directory) {
    struct stat folder {};
    if (::fstat(file.place.directory.get(), &folder) != 0 || !privateToThisUser(folder)) return;
    folder_ = std::move(file.place.directory);
  }
  writable_ = true;
  if (error == ENOENT) return;
  struct stat info {};
  std::string bytes;
  if (::fstat(file.fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !privateToThisUser(info)) {
    writable_ = false;
    return;
  }
  // A file too large or damaged is replaced at the next save.
  if (readWhole(file.fd.get(), largestAliasCacheFile(), bytes))
    entries_ = decodeCachedAliases(bytes, rulesMark_);
}

void AliasCache::save() {
  if (!changed_ || !writable_) return;
  changed_ = false;
  if (!folder_) folder_ = madeDirectory(directory_);
  if (!folder_) return;
  // A cache that is lost (not flushed to disk, or not written at all) costs only a read.
  (void)replaceByRename(PlacedName{std::move(folder_), std::string(FileName)},
                        encodeCachedAliases(entries_, rulesMark_),
                        {.newFileMode = PrivateFileMode, .durability = Durability::Unflushed});
}

std::string aliasCacheDirectory(const char* cacheHome, const char* home) {
  const std::string base = baseDirectory(cacheHome, homeDirectory(home), ".cache");
  return base.empty() ? base : base + "/dirka";
}

}  // namespace dirka
