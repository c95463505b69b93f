// The host's errno results and the one table that turns them into DOS errors.

#include "platform/host/files/host_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace dirka {
namespace {

// Errno 0 stands for success, so a default HostError is false and has number 0.
TEST(HostError, IsTrueForAFailureAndComparesWithItsErrno) {
  EXPECT_FALSE(HostError());
  EXPECT_TRUE(HostError(EACCES));
  EXPECT_EQ(HostError(EACCES), EACCES);
  EXPECT_NE(HostError(EACCES), EPERM);
  EXPECT_EQ(HostError().number(), 0);
  // last() takes whatever errno holds at that moment, so it has to be called before any other call
  // can change it.
  errno = ENOSPC;
  EXPECT_EQ(HostError::last(), HostError(ENOSPC));
}

// One errno can mean different things by step: ENOENT is PathNotFound when reading a directory,
// AccessDenied when entering one, FileNotFound when writing a file and InvalidDrive when asking a
// drive.
TEST(DosErrorOf, EachStepHasItsMeaningOfAnErrno) {
  using enum DosError;
  struct Case {
    int error;
    HostStep step;
    DosError dos;
  };
  // EROFS shows the fallback of a step: it has no meaning of its own in ReadDirectory and becomes
  // DiskReadError, while OpenFile and WriteFile take it as AccessDenied.
  const Case cases[] = {
      {0, HostStep::ReadDirectory, None},
      {ENOENT, HostStep::ReadDirectory, PathNotFound},
      {ENOTDIR, HostStep::ReadDirectory, PathNotFound},
      {EMFILE, HostStep::ReadDirectory, TooManyOpenFiles},
      {ENFILE, HostStep::ReadDirectory, TooManyOpenFiles},
      {EACCES, HostStep::ReadDirectory, AccessDenied},
      {EPERM, HostStep::ReadDirectory, AccessDenied},
      {EBADMSG, HostStep::ReadDirectory, DiskReadError},
      {EIO, HostStep::ReadDirectory, DiskReadError},
      {EROFS, HostStep::ReadDirectory, DiskReadError},
      {ENOENT, HostStep::EnterDirectory, AccessDenied},
      {EACCES, HostStep::EnterDirectory, AccessDenied},
      {ENAMETOOLONG, HostStep::EnterDirectory, AccessDenied},
      {ENOENT, HostStep::OpenFile, PathNotFound},
      {ENOTDIR, HostStep::OpenFile, PathNotFound},
      {EMFILE, HostStep::OpenFile, TooManyOpenFiles},
      {EACCES, HostStep::OpenFile, AccessDenied},
      {EISDIR, HostStep::OpenFile, AccessDenied},
      {EROFS, HostStep::OpenFile, AccessDenied},
      {ENOENT, HostStep::WriteFile, FileNotFound},
      {ENOTDIR, HostStep::WriteFile, FileNotFound},
      {EACCES, HostStep::WriteFile, AccessDenied},
      {EPERM, HostStep::WriteFile, AccessDenied},
      {EROFS, HostStep::WriteFile, AccessDenied},
      {ETXTBSY, HostStep::WriteFile, AccessDenied},
      {ENOSPC, HostStep::WriteFile, WriteFault},
      {EMFILE, HostStep::WriteFile, WriteFault},
      {ENOENT, HostStep::AskDrive, InvalidDrive},
      {EIO, HostStep::AskDrive, InvalidDrive},
      {0, HostStep::AskDrive, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("errno " + std::to_string(c.error) + " in step " + std::to_string(static_cast<int>(c.step)));
    EXPECT_EQ(dosErrorOf(HostError(c.error), c.step), c.dos);
    // The status keeps the errno beside the DOS error, so EIO in AskDrive gives InvalidDrive with
    // EIO. Errno 0 must equal a default Status.
    const Status status = dosStatus(HostError(c.error), c.step);
    EXPECT_EQ(status, c.error == 0 ? Status() : Status(c.dos, c.error));
  }
}

}  // namespace
}  // namespace dirka
