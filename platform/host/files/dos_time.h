#pragma once
// Host times as packed DOS date-time values.

#include <cstdint>

namespace dirka {

/// The DOS date (high 16 bits: year - 1980 in bits 15-9, month 8-5, day 4-0) and time (low 16 bits:
/// hours 15-11, minutes 10-5, seconds / 2 in 4-0) of a calendar time. Times before 1980-01-01
/// 00:00:00 or after 2107-12-31 23:59:58 give those bounds; odd seconds are rounded down.
uint32_t packDosDateTime(int year, int month, int day, int hour, int minute, int second);

/// packDosDateTime of a Unix time in the local time zone.
uint32_t dosDateTimeFromUnix(long long unixSeconds);

}  // namespace dirka
