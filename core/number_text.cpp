#include "core/number_text.h"

#include <cstdint>

namespace dirka {

std::string decimal(__int128 value) {
  if (value >= INT64_MIN && value <= INT64_MAX) return std::to_string(static_cast<int64_t>(value));
  // Only a byte total gets here: its digits from the last, of its magnitude as an unsigned value.
  const bool negative = value < 0;
  auto rest = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  std::string digits;
  for (; rest != 0; rest /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  return negative ? "-" + digits : digits;
}

// Groups any number of digits: sizes on the host can pass the 10 digits of a 32-bit value.
std::string formatGroupedNumber(std::string_view digits, int width) {
  std::string grouped;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return rightAligned(grouped, width);
}

std::string rightAligned(std::string_view text, int width) {
  std::string result;
  if (static_cast<int>(text.size()) < width) result.assign(static_cast<size_t>(width) - text.size(), ' ');
  result += text;
  return result;
}

}  // namespace dirka
