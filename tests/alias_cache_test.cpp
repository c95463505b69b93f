// The cache of ancestor aliases on directories made for the test: what it keeps and when, what it
// refuses to read or write, and that a listing's path is the same with it and without it, however
// the directories change between runs.

#include "platform/host/files/alias_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/host/files/host_drives.h"
#include "platform/host/files/short_names.h"
#include "platform/platform.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

constexpr int64_t Second = 1'000'000'000;
constexpr int64_t Hour = 3600 * Second;
constexpr uid_t Nobody = 65534;

std::vector<std::string> namesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

// The alias a whole read of the directory gives the name.
std::string wholeAlias(const fs::path& directory, const std::string& name) {
  const std::vector<std::string> names = namesOf(directory);
  const std::vector<std::string> aliases = makeShortNames(names);
  const auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? std::string() : aliases[static_cast<size_t>(at - names.begin())];
}

void touch(const fs::path& path) { writeFile(path, ""); }

class AliasCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(parent);
    for (const char* name : {"Project Files 2024", "project files 2023", "Projects", "PROJEC~1", "notes.txt"})
      touch(parent / name);
  }

  AliasCacheRules rules() {
    return {.now = [this] { return realTimeNow() + offset; },
            .smallestDirectory = smallest,
            .anyFileSystem = true};
  }
  // The alias of `name` in `directory` through `cache`, counting the whole reads, which give
  // `known` when it is not empty.
  std::string aliasThrough(AliasCache& cache, const fs::path& directory, const std::string& name,
                           const std::string& known = {}) {
    const int fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    std::string alias = cache.aliasOf(fd, name, [&] {
      ++reads;
      return AliasRead{known.empty() ? wholeAlias(directory, name) : known, true};
    });
    ::close(fd);
    return alias;
  }
  // One run of the program: the cache as the file holds it, one alias, the file written.
  std::string run(const std::string& name = "Project Files 2024", std::string known = {}) {
    if (known.empty()) known = wholeAlias(parent, name);
    AliasCache cache(cacheDirectory.string(), rules());
    std::string alias = aliasThrough(cache, parent, name, known);
    cache.save();
    answered += cache.answered();
    EXPECT_EQ(alias, known);
    return alias;
  }

  const ScratchDirectory scratch{"dirka-alias-cache-test-"};
  const fs::path parent = scratch.path() / "parent";
  const fs::path cacheDirectory = scratch.path() / "cache" / "dirka";
  const fs::path cacheFile = cacheDirectory / "aliases";
  int64_t offset = 2 * Second;  // every directory made by the test looks a second old
  int64_t smallest = 0;
  int reads = 0;
  size_t answered = 0;
};

TEST_F(AliasCacheTest, AnAliasReadOnceIsKeptForTheNextRuns) {
  EXPECT_EQ(run(), "PROJEC~2");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(modeOf(cacheDirectory), 0700U);
  EXPECT_EQ(modeOf(cacheDirectory.parent_path()), 0700U);
  EXPECT_EQ(modeOf(cacheFile), 0600U);
  EXPECT_EQ(run(), "PROJEC~2");
  EXPECT_EQ(run(), "PROJEC~2");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(answered, 2U);
  EXPECT_EQ(namesIn(cacheDirectory), std::vector<std::string>{"aliases"});
}

TEST_F(AliasCacheTest, ADirectoryChangedAfterwardsIsReadAgain) {
  run();
  // A name of the same basis, byte-smaller, takes the tail the name had.
  touch(parent / "Project Files 2022");
  EXPECT_EQ(run(), "PROJEC~3");
  fs::rename(parent / "Project Files 2022", parent / "zzz");
  EXPECT_EQ(run(), "PROJEC~2");
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(run(), "PROJEC~2");
  EXPECT_EQ(reads, 3);
}

TEST_F(AliasCacheTest, ADirectoryChangedWithinTheLastSecondIsNotKept) {
  offset = 0;
  run();
  run();
  EXPECT_EQ(reads, 2);
  EXPECT_FALSE(fs::exists(cacheFile));
}

TEST_F(AliasCacheTest, ADirectoryChangedWhileItIsReadIsNotKept) {
  AliasCache cache(cacheDirectory.string(), rules());
  const int fd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  cache.aliasOf(fd, "Project Files 2024", [&] {
    AliasRead read{wholeAlias(parent, "Project Files 2024"), true};
    touch(parent / "Project Files 2022");
    return read;
  });
  ::close(fd);
  cache.save();
  EXPECT_FALSE(fs::exists(cacheFile));
  EXPECT_EQ(run(), "PROJEC~3");
}

TEST_F(AliasCacheTest, AReadInPartIsNotKept) {
  AliasCache cache(cacheDirectory.string(), rules());
  const int fd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(cache.aliasOf(fd, "Project Files 2024", [] { return AliasRead{"PROJEC~1", false}; }), "PROJEC~1");
  ::close(fd);
  cache.save();
  EXPECT_FALSE(fs::exists(cacheFile));
}

TEST_F(AliasCacheTest, WhatWasReadAfterTheClocksTimeIsNotTrusted) {
  run();
  offset = -Hour;  // the clock set back
  run();
  EXPECT_EQ(reads, 2);
  offset = 2 * Second;
  run();
  EXPECT_EQ(reads, 2);
}

// Made again, a directory often gets the inode number it had; its change time is new.
TEST_F(AliasCacheTest, ADirectoryOfTheSameNameMadeAgainIsReadAgain) {
  run();
  fs::remove_all(parent);
  fs::create_directory(parent);
  touch(parent / "Project Files 2024");
  EXPECT_EQ(run(), "PROJEC~1");
  EXPECT_EQ(reads, 2);
}

TEST_F(AliasCacheTest, ASmallDirectoryIsReadWithoutTheCache) {
  smallest = int64_t{1} << 40;
  run();
  run();
  EXPECT_EQ(reads, 2);
  EXPECT_FALSE(fs::exists(cacheDirectory.parent_path()));
}

TEST_F(AliasCacheTest, TheOldestEntriesGoFirst) {
  std::vector<std::string> names;
  for (size_t i = 0; i < MostCachedAliases + 10; ++i) {
    names.push_back("Many Names " + std::to_string(1000 + i));
    touch(parent / names.back());
  }
  const std::vector<std::string> all = namesOf(parent);
  const std::vector<std::string> aliases = makeShortNames(all);
  const auto aliasOf = [&](const std::string& name) {
    return aliases[static_cast<size_t>(std::find(all.begin(), all.end(), name) - all.begin())];
  };
  for (const std::string& name : names) run(name, aliasOf(name));
  ASSERT_EQ(reads, static_cast<int>(names.size()));
  EXPECT_LE(fs::file_size(cacheFile), largestAliasCacheFile());
  for (size_t i = 10; i < names.size(); ++i) run(names[i], aliasOf(names[i]));
  EXPECT_EQ(reads, static_cast<int>(names.size()));
  run(names[9], aliasOf(names[9]));
  EXPECT_EQ(reads, static_cast<int>(names.size()) + 1);
}

// A cache that cannot be trusted costs the whole read: one that is damaged is written anew, one
// that is not this user's alone is neither read nor written.
TEST_F(AliasCacheTest, ADamagedOrForeignCacheCostsOnlyTheRead) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
    bool written;  // a good file replaces it
    bool root;     // needs root to give a file another owner
  };
  const Case cases[] = {
      {"bytes of something else", [](const fs::path& file) { writeFile(file, "not a cache\n"); }, true,
       false},
      {"a file cut short",
       [](const fs::path& file) { writeFile(file, readFile(file).substr(0, fs::file_size(file) / 2)); }, true,
       false},
      {"an empty file", [](const fs::path& file) { writeFile(file, ""); }, true, false},
      {"a file others may write", [](const fs::path& file) { fs::permissions(file, fs::perms(0622)); }, false,
       false},
      {"a directory others may write",
       [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms(0777)); }, false, false},
      {"a directory in the file's place",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       false, false},
      {"a FIFO in the file's place",
       [](const fs::path& file) {
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
       },
       false, false},
      {"another user's file",
       [](const fs::path& file) { ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0); }, false, true},
      {"another user's directory",
       [](const fs::path& file) { ASSERT_EQ(::chown(file.parent_path().c_str(), Nobody, Nobody), 0); }, false,
       true},
      {"another user's link in the file's place",
       [](const fs::path& file) {
         fs::rename(file, file.string() + "-target");
         fs::create_symlink(file.string() + "-target", file);
         ASSERT_EQ(::lchown(file.c_str(), Nobody, Nobody), 0);
       },
       false, true},
  };
  for (const Case& c : cases) {
    if (c.root && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    fs::remove_all(cacheDirectory.parent_path());
    reads = 0;
    run();
    ASSERT_EQ(reads, 1);
    c.make(cacheFile);
    run();
    EXPECT_EQ(reads, 2);
    run();
    EXPECT_EQ(reads, c.written ? 2 : 3);
  }
}

TEST_F(AliasCacheTest, RootMakesNoCacheInAnotherUsersDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory another owner";
  const fs::path home = scratch.path() / "home";
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), Nobody, Nobody), 0);
  AliasCache cache(aliasCacheDirectory(nullptr, home.c_str()), rules());
  aliasThrough(cache, parent, "Project Files 2024");
  cache.save();
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(namesIn(home).empty());
}

TEST(AliasCacheDirectory, IsTheXdgCacheHomeOrDotCacheInTheHome) {
  struct Case {
    const char* cacheHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/var/cache/me", "/home/me", "/var/cache/me/dirka"},
      {"/var/cache/me//", "/home/me", "/var/cache/me/dirka"},
      {nullptr, "/home/me", "/home/me/.cache/dirka"},
      {"", "/home/me/", "/home/me/.cache/dirka"},
      {"relative/cache", "/home/me", "/home/me/.cache/dirka"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cacheHome == nullptr ? "(unset)" : c.cacheHome);
    EXPECT_EQ(aliasCacheDirectory(c.cacheHome, c.home), c.expected);
  }
}

// Random trees of names that share their bases, the working directory three levels down: the
// drive's current directory is the same with the cache as without it, run after run, while names
// are added, removed and renamed (within the same second), directories are made again (their inode
// numbers often reused) and the clock is set back and forward.
class AncestorAliasesTest : public ::testing::Test {
protected:
  std::string randomName() {
    static const char* const Stems[] = {"Project Files",
                                        "project files",
                                        "PROJECT FILES",
                                        "Projects",
                                        "PROJEC~1",
                                        "Proj",
                                        "proj.txt",
                                        "Proj\xC3\xA9"
                                        "ct Files",
                                        "Photos",
                                        ".project",
                                        "Work Items",
                                        "work"};
    std::string name = Stems[random() % std::size(Stems)];
    if (random() % 3 != 0) name += " " + std::to_string(random() % 40);
    return name;
  }
  void addNames(const fs::path& directory, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const fs::path path = directory / randomName();
      if (fs::exists(path)) continue;
      if (random() % 4 == 0) {
        fs::create_directory(path);
      } else {
        touch(path);
      }
    }
  }
  // Some entry of `directory` other than `keep`, or empty.
  fs::path someEntry(const fs::path& directory, const fs::path& keep) {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
      if (entry.path() != keep) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries.empty() ? fs::path() : entries[random() % entries.size()];
  }

  // The drive D: current directory of a run, with the cache or without it.
  std::string currentDirectory(AliasCache* cache) {
    const HostDrives drives(("D=" + root.string()).c_str(), target.string(), cache);
    const Result<std::string> path = drives.currentDirectory(3);
    EXPECT_TRUE(path.ok());
    return path.value();
  }

  // One change somewhere on the way, which the change time of its directory shows.
  void change() {
    const fs::path directory = random() % 2 == 0 ? parent : target.parent_path().parent_path();
    struct stat before {};
    ::stat(directory.c_str(), &before);
    switch (random() % 6) {
      case 0:
        addNames(directory, 1 + random() % 3);
        break;
      case 1:
        if (const fs::path entry = someEntry(directory, directory == parent ? target : parent);
            !entry.empty())
          fs::remove_all(entry);
        break;
      case 2:
        if (const fs::path entry = someEntry(directory, fs::path()); !entry.empty()) {
          const fs::path renamed = directory / randomName();
          if (fs::exists(renamed)) break;
          fs::rename(entry, renamed);
          if (entry == target) target = renamed;
          if (entry == parent) {
            parent = renamed;
            target = parent / target.filename();
          }
        }
        break;
      case 3: {
        // The parent made again: the working directory moved out, back into a new one of the name.
        const fs::path aside = scratch.path() / "aside";
        fs::rename(target, aside);
        fs::remove_all(parent);
        fs::create_directory(parent);
        fs::rename(aside, target);
        addNames(parent, random() % 8);
        return;
      }
      case 4:
        offset = -Hour;
        return;
      default:
        offset = random() % 2 == 0 ? 2 * Second : Hour;
        return;
    }
    // A change within the clock's tick may leave the change time as it was. With the real clock
    // the run before would not have kept the directory, but the test's clock runs ahead of it:
    // one more change shows this one.
    for (struct stat after{}; ::stat(directory.c_str(), &after) == 0 &&
                              after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                              after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;) {
      ::usleep(1000);
      ::chmod(directory.c_str(), before.st_mode & 07777);
    }
  }

  void TearDown() override { installPlatform(Platform{}); }

  std::mt19937 random{1};
  const ScratchDirectory scratch{"dirka-ancestors-test-"};
  const fs::path root = scratch.path() / "drive";
  fs::path parent = root / "Project Files 7";
  fs::path target = parent / "Project Files 2024";
  const fs::path cacheDirectory = scratch.path() / "cache";
  int64_t offset = 2 * Second;
};

TEST_F(AncestorAliasesTest, TheCurrentDirectoryIsTheSameWithTheCacheAndWithout) {
  size_t answered = 0;
  for (const unsigned seed : {1U, 2U, 3U, 4U}) {
    SCOPED_TRACE(seed);
    random.seed(seed);
    fs::remove_all(root);
    fs::remove_all(cacheDirectory);
    fs::create_directories(target);
    addNames(root, 6);
    addNames(parent, 12);
    for (int round = 0; round < 30; ++round) {
      SCOPED_TRACE(round);
      AliasCache cache(
          cacheDirectory.string(),
          {.now = [this] { return realTimeNow() + offset; }, .smallestDirectory = 0, .anyFileSystem = true});
      const std::string withCache = currentDirectory(&cache);
      ASSERT_EQ(withCache, currentDirectory(nullptr));
      answered += cache.answered();
      change();
    }
  }
  EXPECT_GT(answered, 0U);
}

}  // namespace
}  // namespace dirka
