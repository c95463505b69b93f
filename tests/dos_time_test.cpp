/*
 * Checks the packing of calendar fields into a 32-bit DOS date and time, then the conversion of
 * Unix seconds to the same form through the local time zone. The second test changes TZ, which the
 * whole process shares, so a scope object holds the zone for one row and puts the old one back.
 */
#include "platform/host/files/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace dirka {
namespace {

struct PackRow {
  const char* name;
  int year, month, day, hour, minute, second;
  uint32_t packed;
};

// The date fills the high word and the time the low word. For 2023-11-14 22:13:20 the date is
// 43<<9 | 11<<5 | 14 = 0x576E and the time is 22<<11 | 13<<5 | 10 = 0xB1AA. Seconds are stored
// halved, and the leap second 60 is held at 29, not 30. Years outside 1980 to 2107 give the first
// or last packed value whole, whatever their month and time.
TEST(PackDosDateTime, PacksAndClamps) {
  const PackRow rows[] = {
      {"earliest", 1980, 1, 1, 0, 0, 0, 0x00210000},
      {"before the earliest", 1979, 12, 31, 23, 59, 59, 0x00210000},
      {"long before", 1900, 6, 15, 12, 0, 0, 0x00210000},
      {"ordinary", 2023, 11, 14, 22, 13, 20, 0x576EB1AA},
      {"odd second rounded down", 2023, 11, 14, 22, 13, 21, 0x576EB1AA},
      {"leap second", 2016, 12, 31, 23, 59, 60, 0x499FBF7D},
      {"latest", 2107, 12, 31, 23, 59, 58, 0xFF9FBF7D},
      {"latest odd second", 2107, 12, 31, 23, 59, 59, 0xFF9FBF7D},
      {"after the latest", 2108, 1, 1, 0, 0, 0, 0xFF9FBF7D},
      {"far after", 3000, 1, 1, 0, 0, 0, 0xFF9FBF7D},
  };
  for (const PackRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(packDosDateTime(row.year, row.month, row.day, row.hour, row.minute, row.second), row.packed);
  }
}

// Sets TZ for one test and puts the previous value back afterwards.
class FixedTimeZone {
public:
  explicit FixedTimeZone(const char* zone) {
    // The old value is copied before setZone runs, because setenv may invalidate the pointer from
    // getenv. An unset TZ leaves previous_ empty, which the destructor tells apart from a TZ set
    // to an empty string.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setZone(zone);
  }
  ~FixedTimeZone() {
    if (previous_) {
      setZone(previous_->c_str());
    } else {
      unsetenv("TZ");
      tzset();
    }
  }
  static void setZone(const char* zone) {
    setenv("TZ", zone, 1);
    // The C library keeps its own zone data, so tzset must follow a change of TZ.
    tzset();
  }

private:
  std::optional<std::string> previous_;
};

struct UnixRow {
  const char* name;
  const char* zone;
  long long unixSeconds;
  uint32_t packed;
};

// POSIX zone offsets count westward: "EST5" turns 22:13:20 UTC into 17:13:20, and "XST-3" turns it
// into 01:13:20 on the next day. Clamping therefore depends on local time, as 315532800 under
// "EST5" is still 1979.
TEST(DosDateTimeFromUnix, UsesTheLocalTimeZone) {
  const UnixRow rows[] = {
      {"epoch is clamped", "UTC0", 0, 0x00210000},
      {"first DOS second", "UTC0", 315532800, 0x00210000},
      {"first DOS second west of UTC is before 1980", "EST5", 315532800, 0x00210000},
      {"ordinary time in UTC", "UTC0", 1700000000, 0x576EB1AA},
      {"ordinary time five hours west", "EST5", 1700000000, 0x576E89AA},
      {"east of UTC crosses midnight", "XST-3", 1700000000, 0x576F09AA},
      {"before 1970", "UTC0", -86400, 0x00210000},
      {"last DOS second", "UTC0", 4354819199LL, 0xFF9FBF7D},
      {"after 2107", "UTC0", 4354819200LL, 0xFF9FBF7D},
      {"beyond the host calendar", "UTC0", 1LL << 62, 0xFF9FBF7D},
      {"far before", "UTC0", -(1LL << 62), 0x00210000},
  };
  for (const UnixRow& row : rows) {
    SCOPED_TRACE(row.name);
    FixedTimeZone zone(row.zone);
    EXPECT_EQ(dosDateTimeFromUnix(row.unixSeconds), row.packed);
  }
}

}  // namespace
}  // namespace dirka
