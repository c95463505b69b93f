#include "dirdata/sorting.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/settings.h"
#include "platform/dos_attributes.h"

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
bool extensionBefore(const FileEntry& a, const FileEntry& b, uint32_t) {
  return extensionKey(a.name, a.attribute) < extensionKey(b.name, b.attribute);
}
bool attributeBefore(const FileEntry& a, const FileEntry& b, uint32_t) {
  return (a.attribute & 0x7F) < (b.attribute & 0x7F);
}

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
  if (key == SortKey::Date && mask != 0xFFFFFFFF) mask += 0xFFFF0000;
  return mask;
}

const FileEntry& at(std::span<const FileEntry*> table, Position position) {
  return *table[static_cast<size_t>(position - 1)];
}

void resortEqualRuns(std::span<const FileEntry*> table, const SortOrder& order, bool forward) {
  const EntryTest byName = nameTest(forward);
  const auto n = static_cast<Position>(table.size());
  if (n < 2) return;
  Position runStart = 1;
  for (Position k = 1; k <= n - 1; ++k) {
    if (!order.sameKeyTest(at(table, k), at(table, k + 1), order.dateTimeMask)) {
      sortEntries(table, runStart, k, byName, order.dateTimeMask);
      runStart = k + 1;
    }
  }
  sortEntries(table, runStart, n, byName, order.dateTimeMask);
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
  const auto n = static_cast<Position>(table.size());
  if (sortsMainKey(extent, table.size()) && order.beforeTest != nullptr)
    sortEntries(table, 1, n, order.beforeTest, order.dateTimeMask);
  if (order.sameKeyTest != nullptr) resortEqualRuns(table, order, forwardOrder);
}

bool listedUnsorted(size_t entries, SortKey sortKey, DisplayFormat displayFormat, Extent extent) {
  return listsEntries(displayFormat) && !sortsMainKey(extent, entries) && beforeTestFor(sortKey, true) != nullptr;
}

void sortEntries(std::span<const FileEntry*> table, Position lo, Position hi, EntryTest before,
                 uint32_t dateTimeMask) {
  // Each pass parts lo..hi in two; the smaller part is sorted by a call and the larger by the next
  // pass, so that the depth of calls stays below log2 of the count. The parts are disjoint, so the
  // order in which they are sorted changes nothing in the result.
  while (lo < hi) {
    Position i = lo;
    Position j = hi;
    // The pivot is the entry itself, so it stays the same entry while references are exchanged.
    const FileEntry& pivot = at(table, lo + (hi - lo) / 2);
    do {
      while (before(at(table, i), pivot, dateTimeMask)) ++i;
      while (before(pivot, at(table, j), dateTimeMask)) --j;
      if (i <= j) {
        std::swap(table[static_cast<size_t>(i - 1)], table[static_cast<size_t>(j - 1)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) sortEntries(table, lo, j, before, dateTimeMask);
      lo = i;
    } else {
      if (i < hi) sortEntries(table, i, hi, before, dateTimeMask);
      hi = j;
    }
  }
}

}  // namespace dirka
