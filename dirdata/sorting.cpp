/*
 * Turns a sort key, a direction and a display format into comparison functions and a date-time
 * mask, and sorts the table of pointers with them; the records themselves do not move. Ordering
 * takes two passes: a quicksort by the key, then a walk that puts each run of equal keys into name
 * order. The second pass relies on the first having brought equal keys together.
 */
#include "dirdata/sorting.h"

#include <string>
#include <utility>

#include "core/settings.h"

namespace dirka {

namespace {

// Masked date-times compare as signed 32-bit values, so a year of 2044 or later counts as early.
int32_t maskedDateTime(const FileEntry& e, uint32_t mask) { return static_cast<int32_t>(e.dateTime & mask); }

// Texts compare by unsigned character codes, and a text that begins another comes first: the
// order of std::string's own comparison.
bool nameBefore(const FileEntry& a, const FileEntry& b, uint32_t) { return a.name < b.name; }
bool sizeBefore(const FileEntry& a, const FileEntry& b, uint32_t) { return a.size < b.size; }
bool dateTimeBefore(const FileEntry& a, const FileEntry& b, uint32_t mask) {
  return maskedDateTime(a, mask) < maskedDateTime(b, mask);
}
// The key holds the extension followed by the name, so one comparison orders both and no name pass
// is needed.
bool extensionBefore(const FileEntry& a, const FileEntry& b, uint32_t) {
  return a.extensionKey < b.extensionKey;
}
// The mask drops the mark of plain files, so they compare as 0.
bool attributeBefore(const FileEntry& a, const FileEntry& b, uint32_t) {
  return (a.attribute & 0x7F) < (b.attribute & 0x7F);
}

// Swaps the arguments instead of negating the result: equal entries must give false in both
// directions, or the scans in sortEntries would run past the pivot.
template <EntryTest Before>
bool reversed(const FileEntry& a, const FileEntry& b, uint32_t mask) {
  return Before(b, a, mask);
}

bool sameSize(const FileEntry& a, const FileEntry& b, uint32_t) { return a.size == b.size; }
bool sameDateTime(const FileEntry& a, const FileEntry& b, uint32_t mask) {
  return maskedDateTime(a, mask) == maskedDateTime(b, mask);
}
bool sameAttribute(const FileEntry& a, const FileEntry& b, uint32_t) { return a.attribute == b.attribute; }

EntryTest nameTest(bool forward) { return forward ? nameBefore : reversed<nameBefore>; }

EntryTest beforeTestFor(SortKey key, bool forward) {
  switch (key) {
    case SortKey::Name:
      return nameTest(forward);
    case SortKey::Size:
      return forward ? sizeBefore : reversed<sizeBefore>;
    case SortKey::Date:
    case SortKey::Time:
      return forward ? dateTimeBefore : reversed<dateTimeBefore>;
    case SortKey::Extension:
      return forward ? extensionBefore : reversed<extensionBefore>;
    case SortKey::Attribute:
      return forward ? attributeBefore : reversed<attributeBefore>;
    default:
      return nullptr;
  }
}

EntryTest sameKeyTestFor(SortKey key) {
  switch (key) {
    case SortKey::Size:
      return sameSize;
    case SortKey::Date:
    case SortKey::Time:
      return sameDateTime;
    case SortKey::Attribute:
      return sameAttribute;
    default:
      return nullptr;
  }
}

uint32_t dateTimeMaskFor(SortKey key, DisplayFormat displayFormat) {
  uint32_t mask = 0;
  if (key == SortKey::Time) mask = 0x0000FFE0;
  if (key == SortKey::Date) mask = 0xFFFFFFFF;
  // The listing decides how finely date-times count: seconds one per line, minutes in two columns.
  if (displayFormat == DisplayFormat::OnePerLine) mask = 0x0000FFFF;
  if (displayFormat == DisplayFormat::TwoColumns) mask = 0x0000FFE0;
  // For dates in two columns, 0x0000FFE0 becomes 0xFFFFFFE0, so the date bits count too. A full
  // mask is left alone because the sum would wrap to 0xFFFEFFFF.
  if (key == SortKey::Date && mask != 0xFFFFFFFF) mask += 0xFFFF0000;
  return mask;
}

const FileEntry& at(std::span<const FileEntry*> table, int position) {
  return *table[static_cast<size_t>(position - 1)];
}

// Compares neighbours only. With sizes 5, 5, 7 the difference shows at k = 2, so positions 1 to 2
// are sorted by name and the next run starts at 3. The names follow the direction of the key.
void resortEqualRuns(std::span<const FileEntry*> table, const SortOrder& order, bool forward) {
  const EntryTest byName = nameTest(forward);
  const int n = static_cast<int>(table.size());
  if (n < 2) return;
  int runStart = 1;
  for (int k = 1; k <= n - 1; ++k) {
    if (!order.sameKeyTest(at(table, k), at(table, k + 1), order.dateTimeMask)) {
      sortEntries(table, runStart, k, byName, order.dateTimeMask);
      runStart = k + 1;
    }
  }
  // The last run has no different neighbour after it to close it, so it is sorted here.
  sortEntries(table, runStart, n, byName, order.dateTimeMask);
}

}  // namespace

SortOrder sortOrderFor(SortKey sortKey, bool forwardOrder, DisplayFormat displayFormat) {
  return SortOrder{beforeTestFor(sortKey, forwardOrder), sameKeyTestFor(sortKey),
                   dateTimeMaskFor(sortKey, displayFormat)};
}

void orderEntries(std::span<const FileEntry*> table, SortKey sortKey, bool forwardOrder,
                  DisplayFormat displayFormat) {
  if (!listsEntries(displayFormat)) return;
  const SortOrder order = sortOrderFor(sortKey, forwardOrder, displayFormat);
  const int n = static_cast<int>(table.size());
  // With SortLimit entries or more the key pass is left out, while the pass over equal runs still
  // takes place.
  if (n < SortLimit && order.beforeTest != nullptr)
    sortEntries(table, 1, n, order.beforeTest, order.dateTimeMask);
  if (order.sameKeyTest != nullptr) resortEqualRuns(table, order, forwardOrder);
}

// Needs a test that is false for equal entries, since the pivot itself is what first stops both
// scans. Entries with equal keys may change their relative order.
void sortEntries(std::span<const FileEntry*> table, int lo, int hi, EntryTest before, uint32_t dateTimeMask) {
  if (lo >= hi) return;
  int i = lo;
  int j = hi;
  // The pivot is the entry itself, so it stays the same entry while references are exchanged.
  const FileEntry& pivot = at(table, (lo + hi) / 2);
  do {
    while (before(at(table, i), pivot, dateTimeMask)) ++i;
    while (before(pivot, at(table, j), dateTimeMask)) --j;
    // Also true when both positions meet; stepping past each other there is what ends the loop.
    // Sizes 3, 1, 2 have the pivot 1: the first exchange gives 1, 3, 2 with i = 2 and j = 1, and
    // only positions 2 to 3 remain to be sorted.
    if (i <= j) {
      std::swap(table[static_cast<size_t>(i - 1)], table[static_cast<size_t>(j - 1)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) sortEntries(table, lo, j, before, dateTimeMask);
  if (i < hi) sortEntries(table, i, hi, before, dateTimeMask);
}

}  // namespace dirka
