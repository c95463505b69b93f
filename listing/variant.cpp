/*
 * Turns a variant's style choices into text. Grouped sizes take 9 + 2 columns and plain ones 8 +
 * 2, matching each variant's directory tags of 11 and 10 characters.
 */
#include "listing/variant.h"

#include "core/number_text.h"
#include "listing/entry_fields.h"

namespace dirka {

std::string onePerLineSize(const Variant& variant, const FileEntry& entry) {
  if (variant.onePerLineSize == SizeStyle::Grouped) return formatGroupedNumber(decimal(entry.size), 9) + "  ";
  return rightAligned(decimal(entry.size), 8) + "  ";
}

std::string onePerLineDate(const Variant& variant, uint32_t dateTime) {
  return variant.onePerLineDate == DateStyle::MonthName ? monthNameDate(dateTime) : numericDate(dateTime);
}

}  // namespace dirka
