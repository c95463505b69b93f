#pragma once
// Ordering the entry table by the sort key and direction, with equal keys put into name order.

#include <cstdint>
#include <span>
#include <string_view>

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

/// From this many entries on the table's listing is not sorted by its key (only runs of equal
/// keys are put into name order); a whole listing is always sorted.
constexpr int SortLimit = 512;

/// A place in the table, counted from 1.
using Position = int64_t;

/// The extension, padded to four when it is shorter, then the name and its dot, at most 12;
/// directories have no extension. The extension sort compares these.
DosText extensionKey(std::string_view name, uint8_t attribute);
/// The order for a sort key, direction and display format.
SortOrder sortOrderFor(SortKey sortKey, bool forwardOrder, DisplayFormat displayFormat);
/// Sorts the entries for a listing in that display format (none for the summary-only formats).
void orderEntries(std::span<const FileEntry*> table, SortKey sortKey, bool forwardOrder,
                  DisplayFormat displayFormat, Extent extent = Extent::Table);
/// Whether orderEntries leaves this many entries in the order they were found although the key
/// sorts: a table's listing of SortLimit entries or more.
bool listedUnsorted(size_t entries, SortKey sortKey, DisplayFormat displayFormat, Extent extent);
/// Quicksort of the table positions lo to hi (inclusive, counted from 1) with the test; the
/// depth of its calls is at most log2(hi - lo + 1).
void sortEntries(std::span<const FileEntry*> table, Position lo, Position hi, EntryTest before,
                 uint32_t dateTimeMask);

}  // namespace dirka
