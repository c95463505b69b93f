#pragma once
// Ordering the entry table by the sort key and direction, with equal keys put into name order.

#include <cstdint>
#include <span>

#include "core/settings.h"
#include "dirdata/entries.h"

namespace dirka {

/// Compares two entries; date-times compare through the mask.
using EntryTest = bool (*)(const FileEntry& a, const FileEntry& b, uint32_t dateTimeMask);

/// The comparisons and the date-time mask one listing sorts with.
struct SortOrder {
  /// Whether a goes before b; none for the key None (nothing is sorted).
  EntryTest beforeTest = nullptr;
  /// Whether two entries have the same key, so that their run is put into name order; none for the
  /// keys without such runs.
  EntryTest sameKeyTest = nullptr;
  /// The part of the packed date-time that counts: how finely the layout shows it.
  uint32_t dateTimeMask = 0;
};

constexpr int SortLimit = 512;

/// The order for a sort key, direction and display format.
SortOrder sortOrderFor(SortKey sortKey, bool forwardOrder, DisplayFormat displayFormat);
/// Sorts the entries for a listing in that display format (none for the summary-only formats).
void orderEntries(std::span<const FileEntry*> table, SortKey sortKey, bool forwardOrder,
                  DisplayFormat displayFormat);
/// Quicksort of the table positions lo to hi (inclusive, counted from 1) with the test.
void sortEntries(std::span<const FileEntry*> table, int lo, int hi, EntryTest before, uint32_t dateTimeMask);

}  // namespace dirka
