// The result type of the platform's fallible calls.

#include "platform/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dirka {
namespace {

TEST(Status, SuccessHasNoErrorAndAFailureKeepsBothNumbers) {
  const Status success;
  EXPECT_TRUE(success.ok());
  EXPECT_EQ(success.error(), DosError::None);
  EXPECT_EQ(success.hostError(), 0);

  const Status refused(DosError::AccessDenied, EACCES);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), DosError::AccessDenied);
  EXPECT_EQ(refused.hostError(), EACCES);
  // The host number may be left out and is then 0.
  EXPECT_EQ(Status(DosError::NoMoreFiles).hostError(), 0);

  // Equality needs both numbers to match: the same DOS error without EACCES is a different status.
  EXPECT_EQ(refused, Status(DosError::AccessDenied, EACCES));
  EXPECT_NE(refused, Status(DosError::AccessDenied));
  EXPECT_NE(refused, Status(DosError::PathNotFound, EACCES));
}

// Both returns convert to a Result by themselves, a Status as the failure and a string as the
// value.
Result<std::string> named(bool found) {
  if (!found) return Status(DosError::PathNotFound, ENOENT);
  return std::string("WORK");
}

TEST(Result, HoldsTheValueOrTheFailure) {
  const Result<std::string> found = named(true);
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found.value(), "WORK");
  EXPECT_EQ(found->size(), 4u);
  EXPECT_EQ(found.status(), Status());

  const Result<std::string> missing = named(false);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.status(), Status(DosError::PathNotFound, ENOENT));
  // A failure still gives a value, the empty string, so only ok() or status() tells it from a real
  // empty result.
  EXPECT_EQ(missing.value(), "");

  // The value can also be taken straight from a temporary.
  EXPECT_EQ(named(true).value(), "WORK");
}

TEST(HostErrorWords, StartInLowerCaseAndNameALongPathAsSuch) {
  struct Case {
    int error;
    std::string words;
  };
  // 0 means no error and gives no words; a long path gets wording that speaks of the path.
  const Case cases[] = {
      {0, ""},
      {EACCES, "permission denied"},
      {ENOENT, "no such file or directory"},
      {EBADMSG, "bad message"},
      {ENAMETOOLONG, "path too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(hostErrorWords(c.error), c.words);
  }
}

}  // namespace
}  // namespace dirka
