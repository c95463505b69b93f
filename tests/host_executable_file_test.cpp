/*
 * Writes a changed settings block into a scratch program file and compares the whole file with
 * what it should hold. SetUp builds the file from padding, the marker, the default settings and
 * more padding, and keeps a copy in original. A test then alters the file or its rights, calls
 * write() or writeStatus(), which lead a HostExecutableFile to the file through a FakeProcess, and
 * reads the file back. The directory is counted as well, because a write that works through a new
 * file and a rename could leave a copy behind.
 */
#include "platform/host/files/host_executable_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings.h"
#include "core/settings_marker.h"
#include "support/fake_process.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// The two paddings differ in length and letter, so a block written at the wrong place, or a file
// cut short, shows in the comparison.
constexpr size_t PaddingBefore = 1000;
constexpr size_t PaddingAfter = 300;

std::string image(const std::string& middle) {
  return std::string(PaddingBefore, 'a') + middle + std::string(PaddingAfter, 'z');
}

// The length is given because settings may contain zero bytes, at which a plain C string would
// end.
std::string blockText(const uint8_t* bytes) {
  return std::string(reinterpret_cast<const char*>(bytes), SettingsBlockSize);
}

class HostExecutableFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    original = image(settingsMarker() + blockText(DefaultSettingsBytes));
    writeFile(exe, original);
    // The bytes run 0xA0, 0xA1, 0xA2 and so on, so a block written one byte off does not match.
    for (size_t i = 0; i < SettingsBlockSize; ++i) changed[i] = static_cast<uint8_t>(0xA0 + i);
  }
  size_t filesInDirectory() const { return namesIn(directory).size(); }
  // Each call makes a new process and file object, so nothing is carried over from an earlier
  // write and changes made to the file in between are seen.
  Status writeStatus() {
    const FakeProcess process(exe.string());
    HostExecutableFile file(process);
    return file.writeSettingsBlock(settingsMarker(), changed, SettingsBlockSize);
  }
  int write() { return errorNumber(writeStatus()); }

  // directory and exe are initialised from scratch, so they must be declared after it.
  const ScratchDirectory scratch{"dirka-exe-test-"};
  const fs::path directory = scratch.path();
  const fs::path exe = directory / "dirka";
  std::string original;
  uint8_t changed[SettingsBlockSize] = {};
};

TEST_F(HostExecutableFileTest, PatchesExactlyTheBytesAfterTheMarker) {
  ASSERT_EQ(write(), 0);
  const std::string now = readFile(exe);
  EXPECT_EQ(now, image(settingsMarker() + blockText(changed)));
  EXPECT_EQ(now.size(), original.size());
  EXPECT_EQ(filesInDirectory(), 1u);
}

TEST_F(HostExecutableFileTest, KeepsTheModeBits) {
  // These bits are 0751, and the replaced file must have them exactly, not those a newly created
  // file would get.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                         fs::perms::group_read | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(exe, mode);
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(fs::status(exe).permissions() & fs::perms::mask, mode);
}

// The rename would succeed in a writable directory, so the file's own read-only bit must refuse it,
// whoever runs the program.
TEST_F(HostExecutableFileTest, ReadOnlyFileIsRefusedAndLeftUnchanged) {
  fs::permissions(exe, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read);
  EXPECT_NE(write(), 0);
  EXPECT_EQ(readFile(exe), original);
  EXPECT_EQ(filesInDirectory(), 1u);
}

// The file starts as 0750 with both set-id bits on. The mask covers those bits too, so the
// comparison fails if either is carried over.
TEST_F(HostExecutableFileTest, TheNewFileDoesNotKeepSetUserOrSetGroupRights) {
  const fs::perms plain = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  fs::permissions(exe, plain | fs::perms::set_uid | fs::perms::set_gid);
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(fs::status(exe).permissions() & fs::perms::mask, plain);
}

TEST_F(HostExecutableFileTest, RefusesAFileWithoutExactlyOneMarkerAndLeavesItUnchanged) {
  const std::string block = blockText(DefaultSettingsBytes);
  const struct {
    const char* name;
    // In the third case the marker is found, but only five bytes follow it, too few for a block.
    std::string bytes;
  } cases[] = {
      {"no marker", image(block)},
      {"two markers", image(settingsMarker() + block + settingsMarker() + block)},
      {"marker too near the end", std::string(PaddingBefore, 'a') + settingsMarker() + "short"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(exe, c.bytes);
    EXPECT_NE(write(), 0);
    EXPECT_EQ(readFile(exe), c.bytes);
    EXPECT_EQ(filesInDirectory(), 1u);
  }
}

TEST_F(HostExecutableFileTest, MissingFileOrPathFails) {
  fs::remove(exe);
  EXPECT_NE(write(), 0);
  // An empty path stands for a process that cannot name its own file. Neither failure may create a
  // file, so the directory stays empty.
  const FakeProcess noPath("");
  HostExecutableFile file(noPath);
  EXPECT_NE(errorNumber(file.writeSettingsBlock(settingsMarker(), changed, SettingsBlockSize)), 0);
  EXPECT_EQ(filesInDirectory(), 0u);
}

// Each failure names what failed as a DOS error, with the host's errno where the host gave one.
TEST_F(HostExecutableFileTest, AFailureSaysWhatFailedWithTheHostsErrno) {
  Status limited;
  // With a file size limit of 0 the first byte written fails with EFBIG. The status leaves the
  // lambda through limited; the 0 it returns is not used.
  underFileSizeLimit(0, [&] {
    limited = writeStatus();
    return 0;
  });
  EXPECT_EQ(limited, Status(DosError::WriteFault, EFBIG));
  writeFile(exe, image(blockText(DefaultSettingsBytes)));
  // The file was read without trouble but has no marker, so the status has no errno. The read-only
  // refusal below has none either.
  EXPECT_EQ(writeStatus(), Status(DosError::InvalidData));
  fs::permissions(exe, fs::perms::owner_read);
  EXPECT_EQ(writeStatus(), Status(DosError::AccessDenied));
  fs::remove(exe);
  EXPECT_EQ(writeStatus(), Status(DosError::FileNotFound, ENOENT));
}

TEST_F(HostExecutableFileTest, ReadOnlyDirectoryFailsAndLeavesNoCopy) {
  fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
  {
    // Some users, such as root, may write here whatever the mode says, and then the failure cannot
    // be provoked. The probe finds that out and is removed before the skip.
    std::ofstream probe(directory / "probe");
    if (probe) {
      fs::remove(directory / "probe");
      GTEST_SKIP() << "this user may write into a read-only directory";
    }
  }
  EXPECT_NE(write(), 0);
  EXPECT_EQ(readFile(exe), original);
  EXPECT_EQ(filesInDirectory(), 1u);
}

}  // namespace
}  // namespace dirka
