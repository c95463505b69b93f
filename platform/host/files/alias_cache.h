#pragma once
// The aliases of the directories on the way to the working directory, kept between runs. An alias
// depends on every name of its directory that shares its basis, so without a kept one the whole
// directory is read; in a directory of many thousand names that read costs many times the rest of
// a listing. The cache is one file of the user's, `aliases` in $XDG_CACHE_HOME/dirka/ (default
// ~/.cache/dirka/), used only for directories large enough to pay for it.
//
// An entry is used only while its directory has the device, inode and change and modification
// times (in nanoseconds) it had when it was read, and not while the clock shows a time before that
// read (it was set back). It is kept only when the directory was not changed while it was read and
// its change time was at least a second old then: a change within the same clock tick could leave
// the change time as it was. Only file systems whose change times come from this machine's clock
// are trusted. The file holds a fixed number of entries, the oldest going first; a missing,
// unreadable or damaged file, or one this user does not own alone, costs only the whole read.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/files/alias_cache_file.h"
#include "platform/host/files/unique_fd.h"

namespace dirka {

/// The real-time clock, in nanoseconds since the epoch.
int64_t realTimeNow();

struct AliasCacheRules {
  std::function<int64_t()> now = realTimeNow;
  /// The size (st_size) from which reading a directory costs clearly more than the cache: about
  /// 800 names on ext4.
  int64_t smallestDirectory = int64_t{32} * 1024;
  /// Every file system is trusted, not only the local ones that stamp changes with this machine's
  /// clock (for tests on any temporary directory).
  bool anyFileSystem = false;
};

/// What reading the whole directory gave: the alias (empty when the name was not found), and
/// whether every name was read.
struct AliasRead {
  std::string alias;
  bool whole = false;
};

class AliasCache {
public:
  /// The cache kept in `directory` (empty: none, every alias comes from its read).
  explicit AliasCache(std::string directory, AliasCacheRules rules = {});

  /// The alias of the entry `name` of the directory open on `parent`: the kept one when the
  /// directory is as it was when that was read, else what `read` gives, kept when it may be.
  std::string aliasOf(int parent, const std::string& name, const std::function<AliasRead()>& read);
  /// Writes the entries kept by this run, if any, replacing the file as a whole.
  void save();

  /// How many aliases came from the cache.
  size_t answered() const { return answered_; }

private:
  bool worthCaching(int parent, int64_t size) const;
  void load();
  void keep(CachedAlias entry);

  std::string directory_;
  AliasCacheRules rules_;
  bool loaded_ = false;
  bool writable_ = false;  // the directory and file are this user's alone, or can be made so
  bool changed_ = false;
  uint64_t rulesMark_ = 0;
  UniqueFd folder_;  // the cache directory, once found
  std::vector<CachedAlias> entries_;
  size_t answered_ = 0;
};

/// The cache directory: `cacheHome` (XDG_CACHE_HOME) or ~/.cache, with "/dirka"; empty when there
/// is no home either.
std::string aliasCacheDirectory(const char* cacheHome, const char* home);

}  // namespace dirka
