#include "platform/host/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// Both ways of making the new file: unnamed (as on ext4, XFS, Btrfs and tmpfs) and named from the
// start (as on file systems without unnamed files).
// The entry a path names, its links followed.
PlacedName placeOf(const fs::path& path) {
  OpenedPath opened;
  // A missing file still has its place.
  (void)openPath(path.string(), O_RDONLY | O_NONBLOCK, 0, LinkRule::Protected, opened);
  return std::move(opened.place);
}

class AtomicFileTest : public ::testing::TestWithParam<NewFileName> {
protected:
  int replace(const fs::path& path, const std::string& bytes) {
    return replaceByRename(placeOf(path), bytes, {.naming = GetParam()}).number();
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

// A cache is replaced the same way, only without waiting for the disk.
TEST_P(AtomicFileTest, AnUnflushedReplacementReplacesAsWell) {
  writeFile(target, "old");
  ASSERT_EQ(
      replaceByRename(placeOf(target), "new", {.naming = GetParam(), .durability = Durability::Unflushed}),
      0);
  EXPECT_EQ(readFile(target), "new");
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
    const int error =
        replaceByRename(placeOf(target), "first", {.newFileMode = c.mode, .naming = GetParam()}).number();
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
  // Past the limit the write fails (EFBIG) instead of the file size signal ending the process.
  const int error = underFileSizeLimit(16, [this] { return replace(target, std::string(100, 'x')); });
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readFile(target), "keep");
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

// Found by the start of their names, also the one fixed name of earlier versions.
TEST_P(AtomicFileTest, CopiesKilledReplacementsLeftAreRemoved) {
  writeFile(target, "keep");
  const std::string prefix = copyNamePrefix("report.txt");
  for (const std::string& name : {prefix, prefix + ".Xy3kQ9aB"}) {
    writeFile(directory / name, "half");
    fs::last_write_time(directory / name, fs::last_write_time(target) - std::chrono::hours(1));
  }
  ASSERT_EQ(replace(target, "new"), 0);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"report.txt"});
}

// Neither stops the replacement: its own copy takes a name no other file has.
TEST_P(AtomicFileTest, ACopyMadeAfterTheStartOrNotAFileIsLeftAlone) {
  struct Case {
    const char* name;
    bool symbolicLink;
  };
  for (const Case c : {Case{"a copy newer than this replacement", false}, Case{"a symbolic link", true}}) {
    SCOPED_TRACE(c.name);
    writeFile(target, "keep");
    writeFile(directory / "victim", "victim");
    const fs::path copy = directory / (copyNamePrefix("report.txt") + ".busy0000");
    if (c.symbolicLink) {
      fs::create_symlink("victim", copy);
    } else {
      writeFile(copy, "busy");
      fs::last_write_time(copy, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    EXPECT_EQ(replace(target, "new"), 0);
    EXPECT_EQ(readFile(target), "new");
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

TEST(CopyNames, AreHiddenAndFitADirectoryEntryWithTheirRandomLetters) {
  EXPECT_EQ(copyNamePrefix("r.txt"), ".r.txt.dirka-new");
  const std::string prefix = copyNamePrefix(std::string(255, 'n'));
  EXPECT_EQ(prefix.size() + 9, 255U);  // "." and eight letters follow
  EXPECT_TRUE(prefix.ends_with(".dirka-new"));
}

}  // namespace
}  // namespace dirka
