// Writing a file where it is: it keeps its inode and other names, grows and shrinks to the new
// contents, and a write past the file size limit leaves it as it was.

#include "platform/host/files/in_place_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/host/files/spool_file.h"
#include "platform/host/files/unique_fd.h"
#include "support/numbered_lines.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// The tests write through a descriptor opened on an existing file and then look at that file by
// path. Most give the target a second hard link first, so a replacement by rename would show as a
// changed inode and a twin still holding the old text. Byte strings and a spool take the same
// route into writeInPlace.
class InPlaceFileTest : public ::testing::Test {
protected:
  // Opens without O_CREAT or O_TRUNC, so the target must exist and writeInPlace meets its old
  // contents at full length. Returns 0 on success, else the errno of the open or of the write.
  int write(const std::string& bytes) {
    const UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    return fd ? writeInPlace(fd.get(), bytes, Durability::Flushed).number() : errno;
  }
  static ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }

  const ScratchDirectory scratch{"dirka-in-place-test-"};
  // Built from scratch, so it must stay declared after it.
  const fs::path target = scratch.path() / "report.txt";
};

TEST_F(InPlaceFileTest, TheFileKeepsItsInodeAndNamesAndTakesTheNewContentsWhole) {
  struct Case {
    const char* name;
    std::string old;
    std::string bytes;
  };
  const Case cases[] = {
      {"longer", "old", "a longer report"},
      {"shorter", "a long old report", "short"},
      {"the same size", "12345", "abcde"},
      {"empty", "old", ""},
      {"from empty", "", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // create_hard_link throws if the name exists, so the last case's twin goes first; removing a
    // missing one is no error.
    fs::remove(scratch.path() / "twin.txt");
    writeFile(target, c.old);
    fs::create_hard_link(target, scratch.path() / "twin.txt");
    const ino_t inode = inodeOf(target);
    ASSERT_EQ(write(c.bytes), 0);
    EXPECT_EQ(readFile(target), c.bytes);
    EXPECT_EQ(readFile(scratch.path() / "twin.txt"), c.bytes);
    EXPECT_EQ(inodeOf(target), inode);
  }
}

// A spool larger than memory holds, into a shorter file and into a longer one.
TEST_F(InPlaceFileTest, ASpoolIsWrittenInPlaceAsBytesAre) {
  const std::string bytes = numberedLines(3 * SpoolFile::PieceSize + 77);
  SpoolFile spool(UniqueFd(::open(scratch.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), "");
  spool.add(bytes);
  // Both rounds use the same spool, so writing it out must leave it readable from its start again.
  for (const std::string& old : {std::string("old"), numberedLines(5 * SpoolFile::PieceSize)}) {
    SCOPED_TRACE(old.size());
    fs::remove(scratch.path() / "twin.txt");
    writeFile(target, old);
    fs::create_hard_link(target, scratch.path() / "twin.txt");
    const ino_t inode = inodeOf(target);
    const UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(writeInPlace(fd.get(), spool, Durability::Unflushed), HostError());
    EXPECT_TRUE(readFile(target) == bytes);
    EXPECT_TRUE(readFile(scratch.path() / "twin.txt") == bytes);
    EXPECT_EQ(inodeOf(target), inode);
  }
}

TEST_F(InPlaceFileTest, AWritePastTheFileSizeLimitLeavesTheFileAsItWas) {
  writeFile(target, "keep");
  // The limit lies between the 4 old bytes and the 100 new ones: a plain write would put 16 bytes
  // over "keep" before failing.
  const int error = underFileSizeLimit(16, [this] { return write(std::string(100, 'x')); });
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readFile(target), "keep");
}

TEST_F(InPlaceFileTest, SomethingOtherThanARegularFileIsRefused) {
  // The device itself accepts writes, so the EINVAL comes from writeInPlace's own refusal.
  const UniqueFd fd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  EXPECT_EQ(writeInPlace(fd.get(), "x", Durability::Unflushed), EINVAL);
}

}  // namespace
}  // namespace dirka
