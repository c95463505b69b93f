/*
 * Breaks a Unix time into local calendar fields, clamps them to the DOS range and packs them.
 */
#include "platform/host/files/dos_time.h"

#include <time.h>

#include <algorithm>
#include <array>

#include "platform/dos_date_time.h"

namespace dirka {
namespace {

constexpr uint32_t Earliest = dosDateTime(1980, 1, 1, 0, 0, 0);
constexpr uint32_t Latest = dosDateTime(2107, 12, 31, 23, 59, 58);

}  // namespace

uint32_t packDosDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::array<int, 6> when{year, month, day, hour, minute, second};
  // Arrays compare from the year down, so 1979-12-31 lies below 1980-01-01 although its month and
  // day are larger.
  if (when < std::array<int, 6>{1980, 1, 1, 0, 0, 0}) return Earliest;
  if (when > std::array<int, 6>{2107, 12, 31, 23, 59, 59}) return Latest;
  // A leap second (60) is shown as the last even second of its minute.
  return dosDateTime(year, month, day, hour, minute, std::min(second, 59));
}

uint32_t dosDateTimeFromUnix(long long unixSeconds) {
  const time_t host = static_cast<time_t>(unixSeconds);
  tm local{};
  // The conversion fails when the year does not fit tm_year; the sign then tells which bound is
  // nearer.
  if (localtime_r(&host, &local) == nullptr) return unixSeconds < 0 ? Earliest : Latest;
  return packDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

}  // namespace dirka
