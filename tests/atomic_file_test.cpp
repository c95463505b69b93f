#include "platform/host/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// Both ways of making the new file: unnamed (as on ext4, XFS, Btrfs and tmpfs) and named from the
// start (as on file systems without unnamed files).
class AtomicFileTest : public ::testing::TestWithParam<NewFileName> {
protected:
  int replace(const fs::path& path, const std::string& bytes) {
    return replaceFile(path.string(), bytes, {.naming = GetParam()});
  }
  std::vector<std::string> names() const { return namesIn(directory); }

  const ScratchDirectory scratch{"dirka-atomic-test-"};
  const fs::path directory = scratch.path();
  const fs::path target = directory / "report.txt";
};

TEST_P(AtomicFileTest, ReplacesTheContentsAndKeepsTheMode) {
  writeFile(target, "keep");
  fs::permissions(target, fs::perms(0640));
  ASSERT_EQ(replace(target, "new report"), 0);
  EXPECT_EQ(readFile(target), "new report");
  EXPECT_EQ(modeOf(target), 0640U);
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

// A report file is made as any other (0666), a settings file private (0600); the umask applies.
TEST_P(AtomicFileTest, ANewFileGetsTheModeTheUmaskAllows) {
  struct Case {
    unsigned mode;
    mode_t umask;
    unsigned expected;
  };
  for (const Case c : {Case{0666, 027, 0640}, Case{0600, 022, 0600}, Case{0600, 0, 0600}}) {
    SCOPED_TRACE(c.mode);
    fs::remove(target);
    const mode_t previous = ::umask(c.umask);
    const int error = replaceFile(target.string(), "first", {.newFileMode = c.mode, .naming = GetParam()});
    ::umask(previous);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(readFile(target), "first");
    EXPECT_EQ(modeOf(target), c.expected);
  }
}

TEST_P(AtomicFileTest, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  fs::create_directory(directory / "sub");
  writeFile(directory / "sub" / "real.txt", "old");
  fs::create_symlink("sub/real.txt", directory / "link.txt");
  fs::create_symlink("sub/none.txt", directory / "dangling.txt");
  ASSERT_EQ(replace(directory / "link.txt", "through the link"), 0);
  ASSERT_EQ(replace(directory / "dangling.txt", "made"), 0);
  EXPECT_TRUE(fs::is_symlink(directory / "link.txt"));
  EXPECT_EQ(readFile(directory / "sub" / "real.txt"), "through the link");
  EXPECT_EQ(readFile(directory / "sub" / "none.txt"), "made");
}

// A rename would put a file in the place of a FIFO or a directory that someone put there.
TEST_P(AtomicFileTest, SomethingOtherThanAFileIsNotReplaced) {
  ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
  fs::create_directory(directory / "sub");
  EXPECT_EQ(replace(directory / "fifo", "report"), EINVAL);
  EXPECT_EQ(replace(directory / "sub", "report"), EISDIR);
  EXPECT_TRUE(fs::is_fifo(directory / "fifo"));
  EXPECT_TRUE(fs::is_directory(directory / "sub"));
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "sub"}));
}

TEST_P(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoOtherFile) {
  writeFile(target, "keep");
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  const rlimit small{16, previous.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &small);
  // Past the limit the write fails (EFBIG) instead of the file size signal ending the process.
  const int error = replace(target, std::string(100, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readFile(target), "keep");
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

TEST_P(AtomicFileTest, ACopyAKilledReplacementLeftIsRemoved) {
  writeFile(target, "keep");
  const fs::path stale = temporaryNameFor(target.string());
  writeFile(stale, "half");
  fs::last_write_time(stale, fs::last_write_time(target) - std::chrono::hours(1));
  ASSERT_EQ(replace(target, "new"), 0);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

TEST_P(AtomicFileTest, ACopyMadeAfterTheStartOrNotAFileIsLeftAlone) {
  struct Case {
    const char* name;
    bool symbolicLink;
  };
  for (const Case c : {Case{"a copy newer than this replacement", false}, Case{"a symbolic link", true}}) {
    SCOPED_TRACE(c.name);
    writeFile(target, "keep");
    writeFile(directory / "victim", "victim");
    const fs::path copy = temporaryNameFor(target.string());
    if (c.symbolicLink) {
      fs::create_symlink("victim", copy);
    } else {
      writeFile(copy, "busy");
      fs::last_write_time(copy, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    EXPECT_EQ(replace(target, "new"), EEXIST);
    EXPECT_EQ(readFile(target), "keep");
    EXPECT_EQ(readFile(directory / "victim"), "victim");
    EXPECT_TRUE(fs::is_symlink(copy) || readFile(copy) == "busy");
    fs::remove(copy);
  }
}

// Processes that replace one file at the same time share its temporary name: each must still
// succeed, and leave one whole file and nothing else.
TEST_P(AtomicFileTest, ReplacementsAtTheSameTimeAllSucceed) {
  constexpr int Writers = 4;
  constexpr int Rounds = 50;
  constexpr size_t Size = 4096;
  std::vector<pid_t> children;
  for (int writer = 0; writer < Writers; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string bytes(Size, static_cast<char>('a' + writer));
      int failed = 0;
      for (int round = 0; round < Rounds; ++round) failed += replace(target, bytes) == 0 ? 0 : 1;
      ::_exit(failed == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  const std::string contents = readFile(target);
  ASSERT_EQ(contents.size(), Size);
  EXPECT_EQ(contents.find_first_not_of(contents[0]), std::string::npos);
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

INSTANTIATE_TEST_SUITE_P(BothNamings, AtomicFileTest,
                         ::testing::Values(NewFileName::UnnamedWherePossible, NewFileName::NamedFromStart));

TEST(TemporaryName, IsHiddenBesideTheTargetAndFitsADirectoryEntry) {
  EXPECT_EQ(temporaryNameFor("/tmp/r.txt"), "/tmp/.r.txt.dirka-new");
  EXPECT_EQ(temporaryNameFor("r.txt"), "./.r.txt.dirka-new");
  const std::string longName(255, 'n');
  const std::string temporary = temporaryNameFor("/d/" + longName);
  EXPECT_EQ(temporary.size() - 3, 255U);
  EXPECT_TRUE(temporary.ends_with(".dirka-new"));
}

class CanReplaceTest : public AtomicFileTest {};

TEST_F(CanReplaceTest, OnlyARegularFileWithOneNameOrANewName) {
  writeFile(target, "keep");
  fs::create_hard_link(target, directory / "second.txt");
  writeFile(directory / "plain.txt", "x");
  writeFile(directory / "read-only.txt", "x");
  fs::permissions(directory / "read-only.txt", fs::perms(0444));
  ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    fs::path path;
    bool replaceable;
  };
  const Case cases[] = {
      {"a regular file", directory / "plain.txt", true},
      {"a new name", directory / "new.txt", true},
      {"a file with two names", target, false},
      {"a FIFO", directory / "fifo", false},
      // Root may write any file, so only another user finds it protected.
      {"a read-only file", directory / "read-only.txt", ::geteuid() == 0},
      {"a directory", directory, false},
      {"a name in a missing directory", directory / "missing" / "r.txt", false},
      {"a device", "/dev/null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canReplace(c.path.string()), c.replaceable);
    // Through a link to it, the same answer for the file it names.
    fs::create_symlink(c.path, directory / "link");
    std::string target;
    ReadyFile ready;
    EXPECT_EQ(resolveReplaceable((directory / "link").string(), target, ready), c.replaceable);
    if (c.replaceable) {
      EXPECT_EQ(target, c.path.string());
    }
    fs::remove(directory / "link");
  }
  EXPECT_EQ(names(),
            (std::vector<std::string>{"fifo", "plain.txt", "read-only.txt", "report.txt", "second.txt"}));
}

size_t openDescriptors() {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The new file canReplace makes is the one the replacement fills; dropped unused, or made for a
// target in another directory, it leaves neither a name nor an open descriptor behind.
TEST_F(CanReplaceTest, TheNewFileItMakesIsUsedOnceAndLeavesNothing) {
  writeFile(target, "keep");
  fs::create_directory(directory / "other");
  const size_t open = openDescriptors();
  struct Case {
    const char* name;
    fs::path probed;
    bool replaced;
  };
  const Case cases[] = {
      {"replaced through it", target, true},
      {"dropped unused", target, false},
      {"made in another directory", directory / "other" / "r.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadyFile ready;
    ASSERT_TRUE(canReplace(c.probed.string(), ready));
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "report.txt"}));
    if (c.replaced) {
      ASSERT_EQ(replaceFile(target.string(), c.name, {}, std::move(ready)), 0);
      EXPECT_EQ(readFile(target), c.name);
    }
  }
  EXPECT_EQ(openDescriptors(), open);
  EXPECT_EQ(names(), (std::vector<std::string>{"other", "report.txt"}));
  EXPECT_TRUE(namesIn(directory / "other").empty());
}

TEST(ResolveLinks, FollowsChainsAndStopsAtALoop) {
  const ScratchDirectory scratch("dirka-links-test-");
  const fs::path& directory = scratch.path();
  fs::create_symlink("b", directory / "a");
  fs::create_symlink(directory / "c", directory / "b");
  fs::create_symlink("a", directory / "loop1");
  fs::create_symlink("loop2", directory / "loop2");
  std::string target;
  EXPECT_EQ(resolveLinks((directory / "a").string(), target), 0);
  EXPECT_EQ(target, (directory / "c").string());
  EXPECT_EQ(resolveLinks((directory / "loop2").string(), target), ELOOP);
}

// As the kernel's protected links: in a sticky directory anyone may write, another user's link is
// not followed (root could otherwise be led to replace any file).
TEST(ResolveLinks, RefusesAnotherUsersLinkInASharedStickyDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  const ScratchDirectory scratch("dirka-sticky-test-");
  const fs::path& directory = scratch.path();
  fs::permissions(directory, fs::perms(01777));
  writeFile(directory / "victim", "victim");
  fs::create_symlink("victim", directory / "theirs");
  fs::create_symlink("victim", directory / "mine");
  ASSERT_EQ(::lchown((directory / "theirs").c_str(), 65534, 65534), 0);
  std::string target;
  EXPECT_EQ(resolveLinks((directory / "theirs").string(), target), EACCES);
  EXPECT_EQ(resolveLinks((directory / "mine").string(), target), 0);
  EXPECT_EQ(target, (directory / "victim").string());
}

}  // namespace
}  // namespace dirka
