// The report device of the host: each failure comes back as a Status with the host's errno, and
// the line the end of the run tells it with. A report file larger than memory holds is written in
// place as a small one is, and only when it is complete.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/host_drives.h"
#include "platform/host/files/unique_fd.h"
#include "platform/host/processes/host_services.h"
#include "support/numbered_lines.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

constexpr size_t MiB = size_t{1} << 20;

ino_t inodeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Runs `check` in a child process that sees a tmpfs of `size` bytes on `directory`, in a mount
// namespace of its own so that nothing else sees it; returns what `check` returns, or -1 where
// no such mount can be made.
int onSmallTmpfs(const fs::path& directory, size_t size, const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(255);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " + uid + " 1";
      std::ofstream("/proc/self/gid_map") << "0 " + gid + " 1";
    }
    const std::string options = "size=" + std::to_string(size);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0)
      ::_exit(255);
    ::_exit(check());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

class HostReportDeviceTest : public ::testing::Test {
protected:
  // Opens `name` and writes `text` in slices of uneven sizes, as a listing writes its lines.
  Status openAndWrite(const fs::path& name, std::string_view text) {
    if (const Status opened = device.open(name.string()); !opened.ok()) return opened;
    for (size_t size = 1; !text.empty(); size = size * 7 % 4093 + 1) {
      if (const Status written = device.write(text.substr(0, size)); !written.ok()) return written;
      text.remove_prefix(std::min(size, text.size()));
    }
    return Status();
  }
  Status report(const fs::path& name, std::string_view text) {
    const Status written = openAndWrite(name, text);
    return written.ok() ? device.close() : written;
  }

  const ScratchDirectory scratch{"dirka-report-test-"};
  const std::string directory = scratch.path().string();
  const HostDrives drives{nullptr, directory};
  HostReportDevice device{drives};
};

TEST_F(HostReportDeviceTest, AFileInAMissingDirectoryFailsToOpenWithItsErrno) {
  const std::string name = directory + "/missing/R.TXT";
  EXPECT_EQ(device.open(name), Status(DosError::PathNotFound, ENOENT));
  EXPECT_EQ(device.failure(), Status(DosError::PathNotFound, ENOENT));
  EXPECT_EQ(device.failureLine(), "cannot write the report to " + name + ": No such file or directory");
}

TEST_F(HostReportDeviceTest, AFullDeviceFailsTheCloseWithItsErrno) {
  ASSERT_EQ(device.open("/dev/full"), Status());
  EXPECT_EQ(device.write("lost"), Status());
  EXPECT_EQ(device.close(), Status(DosError::WriteFault, ENOSPC));
  EXPECT_EQ(device.write("later"), Status(DosError::WriteFault, ENOSPC)) << "the first failure stays";
  EXPECT_EQ(device.failureLine(), "cannot write the report to /dev/full: No space left on device");
}

// A reader that went away is EPIPE, which the end of the run takes for a closed pipe.
TEST_F(HostReportDeviceTest, AClosedPipeIsEpipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(device.open("/dev/fd/" + std::to_string(ends[1])), Status());
  EXPECT_EQ(device.write("nobody reads this"), Status());
  EXPECT_EQ(device.close(), Status(DosError::WriteFault, EPIPE));
  ::signal(SIGPIPE, previous);
  ::close(ends[1]);
  EXPECT_EQ(device.failure().hostError(), EPIPE);
}

TEST_F(HostReportDeviceTest, AReportLargerThanMemoryHoldsIsWrittenInPlace) {
  const fs::path target = scratch.path() / "R.TXT";
  const fs::path twin = scratch.path() / "TWIN.TXT";
  writeFile(target, "old");
  fs::create_hard_link(target, twin);
  const ino_t inode = inodeOf(target);
  // Longer than the old file, then shorter than the one it left.
  for (const size_t size : {5 * MiB + 1, 3 * MiB - 7}) {
    SCOPED_TRACE(size);
    const std::string text = numberedLines(size);
    ASSERT_EQ(report(target, text), Status());
    EXPECT_TRUE(readFile(target) == text);
    EXPECT_TRUE(readFile(twin) == text);
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"R.TXT", "TWIN.TXT"}));
  }
}

TEST_F(HostReportDeviceTest, AnAbandonedOrFailedLargeReportLeavesTheOldFileAsItWas) {
  const fs::path target = scratch.path() / "R.TXT";
  const std::string old = numberedLines(MiB + 3);
  writeFile(target, old);
  const std::string text = numberedLines(5 * MiB);
  ASSERT_EQ(openAndWrite(target, text), Status());
  device.abandon();
  EXPECT_TRUE(readFile(target) == old) << "abandoned";
  const int limited = underFileSizeLimit(2 * MiB, [&] { return report(target, text).hostError(); });
  EXPECT_EQ(limited, EFBIG);
  EXPECT_TRUE(readFile(target) == old) << "past the file size limit";
  ASSERT_EQ(openAndWrite(scratch.path() / "NEW.TXT", text), Status());
  device.abandon();
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"R.TXT"}) << "the file this run made stays";
}

TEST_F(HostReportDeviceTest, AFileInAReadOnlyDirectoryTakesALargeReport) {
  const fs::path target = scratch.path() / "R.TXT";
  writeFile(target, "old");
  fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (UniqueFd(::open(scratch.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)))
    GTEST_SKIP() << "this user may write into a read-only directory";
  const std::string text = numberedLines(5 * MiB);
  ASSERT_EQ(report(target, text), Status());
  EXPECT_TRUE(readFile(target) == text);
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"R.TXT"});
}

// The spool beside the file takes room on the same disk: where the report then does not fit, it
// is written from memory, as it would fit had it been held there from the start.
TEST_F(HostReportDeviceTest, ALargeReportFitsANearlyFullDiskAsItWouldFromMemory) {
  const fs::path disk = scratch.path() / "disk";
  fs::create_directory(disk);
  struct Case {
    size_t size;
    int error;
  };
  // On 8 MiB holding an old report of 2: one whose spool fits, one whose spool fills the disk, one
  // that cannot fit.
  for (const Case c : {Case{5 * MiB, 0}, Case{7 * MiB, 0}, Case{9 * MiB, ENOSPC}}) {
    SCOPED_TRACE(c.size);
    const int outcome = onSmallTmpfs(disk, 8 * MiB, [&] {
      const fs::path target = disk / "R.TXT";
      const std::string old = numberedLines(2 * MiB);
      writeFile(target, old);
      const std::string text = numberedLines(c.size);
      if (report(target, text).hostError() != c.error) return 1;
      return readFile(target) == (c.error == 0 ? text : old) ? 0 : 2;
    });
    if (outcome == -1) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(outcome, 0) << "1: the close, 2: the file";
  }
}

}  // namespace
}  // namespace dirka
