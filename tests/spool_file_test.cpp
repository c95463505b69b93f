// The spool of a report: past a MiB its bytes go to an unnamed file, beside the target where that
// directory takes one, else in the temporary directory, else they stay in memory. Whichever holds
// them, the copy into the target gives each byte back at its offset, and no file is left named.

#include "platform/host/files/spool_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/host/files/unique_fd.h"
#include "support/numbered_lines.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

constexpr off_t Piece = off_t{SpoolFile::PieceSize};

class SpoolFileTest : public ::testing::Test {
protected:
  static UniqueFd directoryFd(const fs::path& path) {
    return UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  static bool takesUnnamedFiles(const fs::path& directory) {
    return static_cast<bool>(UniqueFd(::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)));
  }
  // In slices of uneven sizes, so that the pieces' ends fall anywhere in a slice.
  static void addUnevenly(SpoolFile& spool, std::string_view text) {
    for (size_t size = 1; !text.empty(); size = size * 7 % 65521 + 1) {
      spool.add(text.substr(0, size));
      text.remove_prefix(std::min(size, text.size()));
    }
  }
  // What the spool copies into a new file from `begin` up to `end`.
  std::string copied(const SpoolFile& spool, off_t begin, off_t end) {
    const UniqueFd fd(::open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    EXPECT_EQ(spool.copyInto(fd.get(), begin, end), HostError());
    const std::string bytes = readFile(target);
    return bytes.size() >= static_cast<size_t>(begin) ? bytes.substr(static_cast<size_t>(begin)) : "";
  }
  // The whole, a range in the first pieces and one across the end of the last piece spilled.
  void expectCopiesOf(const SpoolFile& spool) {
    ASSERT_EQ(spool.size(), static_cast<off_t>(text.size()));
    EXPECT_TRUE(copied(spool, 0, spool.size()) == text) << "the whole differs";
    EXPECT_TRUE(copied(spool, 10, 3 * Piece + 7) == text.substr(10, 3 * Piece - 3)) << "a first range";
    EXPECT_TRUE(copied(spool, 5 * Piece - 100, spool.size()) == text.substr(5 * Piece - 100))
        << "a last range";
  }

  const ScratchDirectory scratch{"dirka-spool-test-"};
  const ScratchDirectory elsewhere{"dirka-spool-elsewhere-"};
  const fs::path target = scratch.path() / "target";
  const std::string text = numberedLines(5 * SpoolFile::PieceSize + 12345);
};

TEST_F(SpoolFileTest, ALargeSpoolGoesToAnUnnamedFileBesideTheTarget) {
  if (!takesUnnamedFiles(scratch.path())) GTEST_SKIP() << "the temporary directory takes no unnamed files";
  SpoolFile small(directoryFd(scratch.path()), "");
  small.add(text.substr(0, 1000));
  EXPECT_FALSE(small.spilled()) << "a small spool stays in memory";

  SpoolFile spool(directoryFd(scratch.path()), "");
  addUnevenly(spool, text);
  EXPECT_TRUE(spool.spilled());
  EXPECT_TRUE(namesIn(scratch.path()).empty()) << "the spool has no name";
  expectCopiesOf(spool);
  // Held in memory again, it copies the same.
  ASSERT_EQ(spool.holdInMemory(), HostError());
  EXPECT_FALSE(spool.spilled());
  expectCopiesOf(spool);
}

TEST_F(SpoolFileTest, AReadOnlyDirectorySendsTheSpoolToTheOtherDirectory) {
  const fs::path readOnly = scratch.path() / "read-only";
  fs::create_directory(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  if (takesUnnamedFiles(readOnly)) GTEST_SKIP() << "this user may write into a read-only directory";
  if (!takesUnnamedFiles(elsewhere.path())) GTEST_SKIP() << "the temporary directory takes no unnamed files";
  SpoolFile spool(directoryFd(readOnly), elsewhere.path().string());
  addUnevenly(spool, text);
  EXPECT_TRUE(spool.spilled());
  EXPECT_TRUE(namesIn(elsewhere.path()).empty()) << "the spool has no name";
  expectCopiesOf(spool);
}

TEST_F(SpoolFileTest, WithoutAnUnnamedFileTheSpoolStaysInMemory) {
  SpoolFile spool(UniqueFd(), (scratch.path() / "missing").string());
  addUnevenly(spool, text);
  EXPECT_FALSE(spool.spilled());
  expectCopiesOf(spool);
  const SpoolFile none;
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(none.copyInto(STDOUT_FILENO, 0, 1), HostError(EINVAL)) << "nothing past the end";
}

}  // namespace
}  // namespace dirka
