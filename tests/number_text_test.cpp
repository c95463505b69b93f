/*
 * Checks two ways of writing whole numbers: one puts commas into a string of digits and pads it to
 * a width, the other turns a 128-bit integer into plain decimal digits.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dirka {
namespace {

struct GroupedCase {
  const char* name;
  const char* digits;
  // A minimum, not a limit: 1000 becomes "1,000" with four spaces before it to make 9, while
  // 12345678 needs 10 characters and is written in full.
  int width;
  const char* expected;
};

TEST(FormatGroupedNumber, GroupsFromTheRightAndPadsOnTheLeft) {
  const GroupedCase cases[] = {
      {"zero", "0", 9, "        0"},
      {"three digits", "999", 9, "      999"},
      {"first separator", "1000", 9, "    1,000"},
      {"exactly the width", "1234567", 9, "1,234,567"},
      {"wider than the field", "12345678", 9, "12,345,678"},
      {"nine digits", "123456789", 0, "123,456,789"},
      {"largest 32-bit", "2147483647", 15, "  2,147,483,647"},
      {"twelve digits", "123456789012", 0, "123,456,789,012"},
      {"a 64-bit size", "9223372036854775807", 0, "9,223,372,036,854,775,807"},
  };
  for (const GroupedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatGroupedNumber(c.digits, c.width), c.expected);
  }
}

TEST(Decimal, WritesEveryWholeNumberUpToTheByteTotals) {
  // The cast must come before the shift, since shifting a plain int by 64 places is undefined. The
  // values around it pass the 64-bit range on both sides.
  const __int128 twoTo64 = static_cast<__int128>(1) << 64;
  struct Case {
    __int128 value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {INT64_MAX, "9223372036854775807"},
      {static_cast<__int128>(INT64_MAX) + 1, "9223372036854775808"},
      {twoTo64, "18446744073709551616"},
      {twoTo64 * 1000 + 5, "18446744073709551616005"},
      {-twoTo64, "-18446744073709551616"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decimal(c.value), c.text);
  }
}

}  // namespace
}  // namespace dirka
