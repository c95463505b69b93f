// The report device of the host: each failure comes back as a Status with the host's errno, and
// the line the end of the run tells it with.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host/files/host_drives.h"
#include "platform/host/processes/host_services.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

class HostReportDeviceTest : public ::testing::Test {
protected:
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

}  // namespace
}  // namespace dirka
