#include "dirdata/sorting.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "platform/dos_attributes.h"

namespace dirka {

namespace {

// Masked date-times compare as signed 32-bit values, so a year of 2044 or later counts as early.
int32_t maskedDateTime(const FileEntry& e, uint32_t mask) { return static_cast<int32_t>(e.dateTime & mask); }

// An entry's sort key as two words whose unsigned order is the key's order: a name's or extension
// key's bytes in order, then zeros (texts compare by unsigned character codes, and since no name or
// key holds a zero byte, a text that begins another comes first, as in std::string's comparison);
// a size, or a masked date-time, with its sign bit turned over, so that signed order becomes
// unsigned order; the attribute without the plain-file mark.
struct PackedKey {
  uint64_t high = 0;
  uint32_t low = 0;
  const FileEntry* entry = nullptr;
};

PackedKey packedText(std::string_view text, const FileEntry* entry) {
  std::array<unsigned char, DosText::Capacity> bytes{};
  text.copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
  PackedKey key{0, 0, entry};
  for (size_t i = 0; i < 8; ++i) key.high = key.high << 8 | bytes[i];
  for (size_t i = 8; i < bytes.size(); ++i) key.low = key.low << 8 | bytes[i];
  return key;
}

PackedKey packedKey(const FileEntry* entry, SortKey key, uint32_t dateTimeMask) {
  switch (key) {
    case SortKey::Name:
      return packedText(entry->name, entry);
    case SortKey::Extension:
      return packedText(extensionKey(entry->name, entry->attribute), entry);
    case SortKey::Size:
      return {static_cast<uint64_t>(entry->size) ^ (uint64_t{1} << 63), 0, entry};
    case SortKey::Date:
    case SortKey::Time:
      return {static_cast<uint32_t>(maskedDateTime(*entry, dateTimeMask)) ^ (uint32_t{1} << 31), 0, entry};
    default:
      return {static_cast<uint64_t>(entry->attribute & 0x7F), 0, entry};
  }
}

bool packedBefore(const PackedKey& a, const PackedKey& b) {
  return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// Whether a goes before b in the key's order: the order of their packed keys, so that a sort on
// packed keys and one through the entries compare alike.
template <SortKey Key>
bool keyBefore(const FileEntry& a, const FileEntry& b, uint32_t mask) {
  return packedBefore(packedKey(&a, Key, mask), packedKey(&b, Key, mask));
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

template <SortKey Key>
EntryTest keyTest(bool forward) {
  return forward ? keyBefore<Key> : reversed<keyBefore<Key>>;
}

EntryTest beforeTestFor(SortKey key, bool forward) {
  switch (key) {
    case SortKey::Name:
      return keyTest<SortKey::Name>(forward);
    case SortKey::Size:
      return keyTest<SortKey::Size>(forward);
    case SortKey::Date:
    case SortKey::Time:
      return keyTest<SortKey::Date>(forward);
    case SortKey::Extension:
      return keyTest<SortKey::Extension>(forward);
    case SortKey::Attribute:
      return keyTest<SortKey::Attribute>(forward);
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

// The quicksort of positions lo to hi (counted from 1) of `table`, for any item that `before`
// compares. Each pass parts lo..hi in two; the smaller part is sorted by a call and the larger by
// the next pass, so that the depth of calls stays below log2 of the count. The parts are disjoint,
// so the order in which they are sorted changes nothing in the result.
template <typename Item, typename Before>
void quicksort(std::span<Item> table, Position lo, Position hi, const Before& before) {
  const auto item = [table](Position position) -> Item& { return table[static_cast<size_t>(position - 1)]; };
  while (lo < hi) {
    Position i = lo;
    Position j = hi;
    // A copy of the middle item: an entry's reference, or its key with the reference, so that the
    // pivot stays the same entry while items are exchanged.
    const Item pivot = item(lo + (hi - lo) / 2);
    do {
      while (before(item(i), pivot)) ++i;
      while (before(pivot, item(j))) --j;
      if (i <= j) {
        std::swap(item(i), item(j));
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) quicksort(table, lo, j, before);
      lo = i;
    } else {
      if (i < hi) quicksort(table, i, hi, before);
      hi = j;
    }
  }
}

// The quicksort by the key with each entry's key packed once rather than read through its
// reference at every comparison: the same comparisons and exchanges, so the same order, equal
// keys included. `keys` is room the sort reuses from one call to the next.
void sortByPackedKey(std::span<const FileEntry*> table, SortKey key, bool forward, uint32_t dateTimeMask,
                     std::vector<PackedKey>& keys) {
  keys.clear();
  keys.reserve(table.size());
  for (const FileEntry* entry : table) keys.push_back(packedKey(entry, key, dateTimeMask));
  const auto n = static_cast<Position>(keys.size());
  if (forward) {
    quicksort(std::span(keys), 1, n, packedBefore);
  } else {
    quicksort(std::span(keys), 1, n,
              [](const PackedKey& a, const PackedKey& b) { return packedBefore(b, a); });
  }
  for (size_t i = 0; i < keys.size(); ++i) table[i] = keys[i].entry;
}

// Puts each run of entries with the same key into name order, the run's positions sorted as a table
// of their own (the same pivots as within the whole).
void resortEqualRuns(std::span<const FileEntry*> table, const SortOrder& order, bool forward,
                     std::vector<PackedKey>& keys) {
  const size_t n = table.size();
  size_t runStart = 0;
  for (size_t k = 0; k < n; ++k) {
    if (k + 1 == n || !order.sameKeyTest(*table[k], *table[k + 1], order.dateTimeMask)) {
      if (k > runStart)
        sortByPackedKey(table.subspan(runStart, k - runStart + 1), SortKey::Name, forward, 0, keys);
      runStart = k + 1;
    }
  }
}

}  // namespace

DosText extensionKey(std::string_view name, uint8_t attribute) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || (attribute & DirectoryBit) != 0) {
    std::array<char, DosText::Capacity> key{' '};
    const size_t length = std::min(name.size(), key.size() - 1);
    std::copy_n(name.data(), length, key.begin() + 1);
    return DosText(std::string_view(key.data(), length + 1));
  }
  // The extension, padded to four when it has one to three characters, then the name with its dot.
  const std::string_view extension = name.substr(dot + 1);
  std::array<char, 2 * DosText::Capacity> key{};
  size_t length = extension.copy(key.data(), DosText::Capacity);
  if (length > 0 && length <= 3) {
    std::fill_n(key.begin() + static_cast<ptrdiff_t>(length), 4 - length, ' ');
    length = 4;
  }
  length += name.substr(0, dot + 1).copy(key.data() + length, DosText::Capacity);
  return DosText(std::string_view(key.data(), length));
}

SortOrder sortOrderFor(SortKey sortKey, bool forwardOrder, DisplayFormat displayFormat) {
  return SortOrder{beforeTestFor(sortKey, forwardOrder), sameKeyTestFor(sortKey),
                   dateTimeMaskFor(sortKey, displayFormat)};
}

bool sortsMainKey(Extent extent, size_t entries) {
  return extent == Extent::Whole || entries < static_cast<size_t>(SortLimit);
}

void orderEntries(std::span<const FileEntry*> table, SortKey sortKey, bool forwardOrder,
                  DisplayFormat displayFormat, Extent extent) {
  if (!listsEntries(displayFormat)) return;
  const SortOrder order = sortOrderFor(sortKey, forwardOrder, displayFormat);
  std::vector<PackedKey> keys;
  if (sortsMainKey(extent, table.size()) && order.beforeTest != nullptr)
    sortByPackedKey(table, sortKey, forwardOrder, order.dateTimeMask, keys);
  if (order.sameKeyTest != nullptr) resortEqualRuns(table, order, forwardOrder, keys);
}

bool listedUnsorted(size_t entries, SortKey sortKey, DisplayFormat displayFormat, Extent extent) {
  return listsEntries(displayFormat) && !sortsMainKey(extent, entries) &&
         beforeTestFor(sortKey, true) != nullptr;
}

void sortEntries(std::span<const FileEntry*> table, Position lo, Position hi, EntryTest before,
                 uint32_t dateTimeMask) {
  quicksort(table, lo, hi, [before, dateTimeMask](const FileEntry* a, const FileEntry* b) {
    return before(*a, *b, dateTimeMask);
  });
}

}  // namespace dirka
