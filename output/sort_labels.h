#pragma once
// The names of the sort orders in the summary: the screen's two letters and the report's word.

#include <string>

#include "core/settings.h"

namespace dirka {

/// The two-letter sort label of the screen ("na") and the word of the report ("Name"); empty for
/// a key outside 1 to 7.
std::string shortSortLabel(SortKey sortKey);
std::string longSortLabel(SortKey sortKey);

}  // namespace dirka
