#pragma once
// The packed DOS date-time: the date in the high 16 bits (year - 1980 in bits 15-9, month 8-5,
// day 4-0), the time in the low 16 (hours 15-11, minutes 10-5, seconds / 2 in 4-0).

#include <cstdint>

namespace dirka {

constexpr uint32_t dosDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const auto date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const auto time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace dirka
