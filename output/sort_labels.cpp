/*
 * Turns a sort key into its label by table lookup, with one range check shared by the short and
 * long forms.
 */
#include "output/sort_labels.h"

#include <cstdint>

namespace dirka {

namespace {

struct SortLabels {
  const char* shortLabel;
  const char* longLabel;
};

// Indexed by the sort key.
constexpr SortLabels SortLabelTable[] = {
    {"", ""},             // outside 1 to 7
    {"na", "Name"},       // 1
    {"sz", "Size"},       // 2
    {"dt", "Date/time"},  // 3
    {"ex", "Extension"},  // 4
    {"no", "Physical"},   // 5
    {"at", "Attribute"},  // 6
    {"tm", "Time"},       // 7
};

const SortLabels& sortLabels(SortKey sortKey) {
  const int16_t code = codeOf(sortKey);
  // Codes outside 1 to 7 take row 0, so the index stays inside the table; a new key needs both a
  // row and a wider range.
  return SortLabelTable[(code >= 1 && code <= 7) ? code : 0];
}

}  // namespace

std::string shortSortLabel(SortKey sortKey) { return sortLabels(sortKey).shortLabel; }
std::string longSortLabel(SortKey sortKey) { return sortLabels(sortKey).longLabel; }

}  // namespace dirka
