// Opening host paths link by link: chains and loops, the protected-links rule kept whatever the
// system says, the stricter rule for root, files made and directories made on the way, and the
// names that stand for the process's own descriptors.

#include "platform/host/files/link_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// An owner other than root, who must run the tests that use it.
constexpr uid_t Nobody = 65534;

// Gives each test its own scratch directory and one `OpenedPath` that receives the result of the
// latest open.
class LinkWalkTest : public ::testing::Test {
protected:
  // Opens `path` for writing, made where missing; returns the errno.
  int openForWriting(const fs::path& path, LinkRule rule = LinkRule::Protected) {
    // Cleared first, so that a failed open cannot leave the result of an earlier one to be checked
    // by mistake.
    opened = OpenedPath{};
    return openPath(path.string(), O_WRONLY | O_CREAT, 0666, rule, opened).number();
  }
  // A link at `link` to `target` that belongs to nobody.
  static void nobodysLink(const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    // `lchown` changes the link itself, where `chown` would follow it to the target and fail on a
    // dangling one. Giving a file away needs root, so callers skip themselves otherwise. A failure
    // here returns from this helper only; the calling test goes on.
    ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
  }

  // Must stay above `directory`, which is initialised from it. Members are destroyed in reverse
  // order, so `opened` goes before the scratch directory does.
  const ScratchDirectory scratch{"dirka-walk-test-"};
  const fs::path directory = scratch.path();
  OpenedPath opened;
};

// Each path leads to the same file, sub/c. For "a" the walk goes from a to b and from there to
// sub/c, so the place reported has the name "c", not the name that was asked for.
TEST_F(LinkWalkTest, FollowsChainsOfLinksAndSaysWhereTheFileIs) {
  fs::create_directory(directory / "sub");
  writeFile(directory / "sub" / "c", "c");
  // A relative target counts from the directory that holds the link, not from the working
  // directory of the test.
  fs::create_symlink("b", directory / "a");
  fs::create_symlink(directory / "sub" / "c", directory / "b");
  fs::create_symlink("sub", directory / "via");
  struct Case {
    const char* name;
    fs::path path;
  };
  const Case cases[] = {
      {"a chain of a relative and an absolute link", directory / "a"},
      {"a link to a directory on the way", directory / "via" / "c"},
      {"dot and dot-dot components", directory / "sub" / ".." / "sub" / "." / "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(openPath(c.path.string(), O_RDONLY, 0, LinkRule::Protected, opened), 0);
    EXPECT_EQ(opened.place.name, "c");
    EXPECT_FALSE(opened.created);
    struct stat found {};
    struct stat expected {};
    ASSERT_EQ(::fstat(opened.fd.get(), &found), 0);
    ASSERT_EQ(::stat((directory / "sub" / "c").c_str(), &expected), 0);
    // Equal inode numbers show that the descriptor is open on the expected file; the name alone
    // would not prove it.
    EXPECT_EQ(found.st_ino, expected.st_ino);
    opened = OpenedPath{};
  }
}

TEST_F(LinkWalkTest, StopsAtALoopAndSaysWhatIsWrongWithAPath) {
  // The link names itself, so following it can never reach a file.
  fs::create_symlink("loop", directory / "loop");
  writeFile(directory / "file", "x");
  fs::create_directory(directory / "sub");
  struct Case {
    const char* name;
    fs::path path;
    int error;
  };
  const Case cases[] = {
      {"a loop of links", directory / "loop", ELOOP},
      {"a missing directory", directory / "missing" / "r.txt", ENOENT},
      {"a file taken for a directory", directory / "file" / "r.txt", ENOTDIR},
      {"a directory", directory / "sub", EISDIR},
      {"a name ending in a slash", directory / "sub" / "", EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openForWriting(c.path), c.error);
  }
  // These opens all asked for a missing file to be made, so the listing shows that none of the
  // failures left one behind, nor a directory called "missing".
  EXPECT_EQ(namesIn(directory), (std::vector<std::string>{"file", "loop", "sub"}));
}

TEST_F(LinkWalkTest, MakesAMissingFileAndSaysSoAlsoThroughADanglingLink) {
  fs::create_directory(directory / "sub");
  fs::create_symlink("sub/later.txt", directory / "dangling");
  ASSERT_EQ(openForWriting(directory / "new.txt"), 0);
  EXPECT_TRUE(opened.created);
  // The same path again: the file now exists, so the open succeeds but `created` must be false.
  ASSERT_EQ(openForWriting(directory / "new.txt"), 0);
  EXPECT_FALSE(opened.created);
  // The link's target is missing, so the file is made where the link points, in sub, and the link
  // itself stays a link.
  ASSERT_EQ(openForWriting(directory / "dangling"), 0);
  EXPECT_TRUE(opened.created);
  EXPECT_TRUE(fs::is_regular_file(directory / "sub" / "later.txt"));
  EXPECT_TRUE(fs::is_symlink(directory / "dangling"));
}

TEST_F(LinkWalkTest, MakesMissingDirectoriesWhenAskedAndTellsWhereAMissingFileWouldBe) {
  const fs::path path = directory / "a" / "b" / "settings.conf";
  // The flags lack O_CREAT, so the directories a and b are made but the file is not, and the
  // result is still ENOENT.
  ASSERT_EQ(openPath(path.string(), O_WRONLY, 0, LinkRule::Protected, opened, {.make = true, .mode = 0700}),
            ENOENT);
  EXPECT_EQ(modeOf(directory / "a" / "b"), 0700U);
  // The place is filled in although the open failed: an open directory and the last name are what
  // a caller needs to make the file there later.
  ASSERT_TRUE(opened.place.directory);
  EXPECT_EQ(opened.place.name, "settings.conf");
  EXPECT_FALSE(fs::exists(path));
}

// As the kernel's protected links, whatever fs.protected_symlinks says: in a sticky directory that
// anyone may write, another user's link is not followed, on the way or at the end, and a dangling
// one makes no file.
TEST_F(LinkWalkTest, RefusesAnotherUsersLinkInASharedStickyDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  fs::create_directory(directory / "shared");
  // 01777 sets the sticky bit and write permission for everyone, the two conditions of the rule.
  // They are set in a separate step because the umask would take bits away from a newly made
  // directory.
  fs::permissions(directory / "shared", fs::perms(01777));
  fs::create_directory(directory / "private");
  writeFile(directory / "victim", "victim");
  nobodysLink(directory / "victim", directory / "shared" / "theirs");
  nobodysLink(directory / "private", directory / "shared" / "their-directory");
  nobodysLink(directory / "made-by-root", directory / "shared" / "dangling");
  fs::create_symlink(directory / "victim", directory / "shared" / "mine");
  // The three refusals cover a link at the end of the path, a link to a directory on the way, and
  // a dangling link. The checks after them show that nothing was made at the far side of any.
  EXPECT_EQ(openForWriting(directory / "shared" / "theirs"), EACCES);
  EXPECT_EQ(openForWriting(directory / "shared" / "their-directory" / "r.txt"), EACCES);
  EXPECT_EQ(openForWriting(directory / "shared" / "dangling"), EACCES);
  EXPECT_FALSE(fs::exists(directory / "made-by-root"));
  EXPECT_TRUE(namesIn(directory / "private").empty());
  EXPECT_EQ(readFile(directory / "victim"), "victim");
  // The process made this link itself, so it is followed even in the shared directory, and the
  // place names its target.
  EXPECT_EQ(openForWriting(directory / "shared" / "mine"), 0);
  EXPECT_EQ(opened.place.name, "victim");
}

// Where the place comes from the environment: root follows no link another user made, in any
// directory.
TEST_F(LinkWalkTest, OwnOrRootOnlyRefusesAnotherUsersLinkAnywhere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  writeFile(directory / "victim", "victim");
  nobodysLink(directory / "victim", directory / "theirs");
  fs::create_symlink(directory / "victim", directory / "mine");
  EXPECT_EQ(openForWriting(directory / "theirs", LinkRule::OwnOrRootOnly), EACCES);
  EXPECT_EQ(openForWriting(directory / "mine", LinkRule::OwnOrRootOnly), 0);
  // The very link refused above opens under the milder rule, so the refusal came from
  // `OwnOrRootOnly` and not from the link or its target.
  EXPECT_EQ(openForWriting(directory / "theirs", LinkRule::Protected), 0);
}

// -1 means the path names no descriptor of this process. The number must fill the rest of the name
// and fit an int: "1x" and 9999999999 are both refused.
TEST(DescriptorNames, AreTheShellsNamesOfThisProcesssDescriptors) {
  struct Case {
    std::string path;
    int descriptor;
  };
  // The process's own number in /proc counts as /proc/self does, while another process's does not.
  // Process 1 is that other process unless the test itself runs as number 1, as it can in a
  // container.
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  const Case cases[] = {
      {"/dev/stdin", 0},
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/dev/fd/7", 7},
      {"/proc/self/fd/12", 12},
      {"/proc/thread-self/fd/3", 3},
      {own + "4", 4},
      {"/proc/1/fd/4", ::getpid() == 1 ? 4 : -1},
      {"/dev/fd/", -1},
      {"/dev/fd/1x", -1},
      {"/dev/fd/9999999999", -1},
      {"/dev/stdout2", -1},
      {"dev/stdout", -1},
      {"/tmp/r.txt", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(descriptorNamed(c.path), c.descriptor);
  }
}

// A link to such a name means the descriptor too, not the file the kernel's link names.
TEST_F(LinkWalkTest, ALinkToADescriptorNameEndsAtTheDescriptor) {
  fs::create_symlink("/dev/stdout", directory / "out");
  fs::create_symlink("/proc/self/fd/2", directory / "err");
  ASSERT_EQ(openForWriting(directory / "out"), 0);
  EXPECT_EQ(opened.descriptor, 1);
  // No file was opened: the result is the number in `descriptor`, and `fd` stays empty.
  EXPECT_FALSE(opened.fd);
  ASSERT_EQ(openForWriting(directory / "err"), 0);
  EXPECT_EQ(opened.descriptor, 2);
  ASSERT_EQ(openForWriting("/dev/stdout"), 0);
  EXPECT_EQ(opened.descriptor, 1);
}

// The name may have been given to another file since the open, so the name in the directory is
// compared with the open descriptor before anything is removed.
TEST_F(LinkWalkTest, RemovesAFileOnlyWhileItIsStillTheSameFile) {
  ASSERT_EQ(openForWriting(directory / "made.txt"), 0);
  ASSERT_EQ(removeIfSameFile(opened.place.directory.get(), opened.place.name, opened.fd.get()), 0);
  EXPECT_FALSE(fs::exists(directory / "made.txt"));
  ASSERT_EQ(openForWriting(directory / "made.txt"), 0);
  // The descriptor still holds the removed file, so its inode number cannot be reused and the new
  // file of the same name is sure to differ. Leaving that file alone also counts as success, with
  // result 0.
  fs::remove(directory / "made.txt");
  writeFile(directory / "made.txt", "someone else's");
  ASSERT_EQ(removeIfSameFile(opened.place.directory.get(), opened.place.name, opened.fd.get()), 0);
  EXPECT_EQ(readFile(directory / "made.txt"), "someone else's");
}

}  // namespace
}  // namespace dirka
