#include "dirdata/sorting.h"

#include <string>
#include <utility>

#include "core/settings.h"

namespace dirka {

EntryTest BeforeTest = nullptr;
EntryTest SameKeyTest = nullptr;
uint32_t DateTimeMask = 0;

namespace {

// Masked date-times compare as signed 32-bit values, so a year of 2044 or later counts as early.
int32_t maskedDateTime(const FileEntry& e) { return static_cast<int32_t>(e.dateTime & DateTimeMask); }

// Texts compare by unsigned character codes, and a text that begins another comes first: the
// order of std::string's own comparison.
bool nameBefore(const FileEntry& a, const FileEntry& b) { return a.name < b.name; }
bool sizeBefore(const FileEntry& a, const FileEntry& b) { return a.size < b.size; }
bool dateTimeBefore(const FileEntry& a, const FileEntry& b) { return maskedDateTime(a) < maskedDateTime(b); }
bool extensionBefore(const FileEntry& a, const FileEntry& b) { return a.extensionKey < b.extensionKey; }
bool attributeBefore(const FileEntry& a, const FileEntry& b) {
  return (a.attribute & 0x7F) < (b.attribute & 0x7F);
}

template <EntryTest Before>
bool reversed(const FileEntry& a, const FileEntry& b) {
  return Before(b, a);
}

bool sameSize(const FileEntry& a, const FileEntry& b) { return a.size == b.size; }
bool sameDateTime(const FileEntry& a, const FileEntry& b) { return maskedDateTime(a) == maskedDateTime(b); }
bool sameAttribute(const FileEntry& a, const FileEntry& b) { return a.attribute == b.attribute; }

EntryTest nameTest(bool forward) { return forward ? nameBefore : reversed<nameBefore>; }

EntryTest beforeTestFor(int16_t key, bool forward) {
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

EntryTest sameKeyTestFor(int16_t key) {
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

}  // namespace

void chooseSortTests() {
  const WorkingSettingsRecord& w = WorkingSettings;
  BeforeTest = beforeTestFor(w.sortKey, w.forwardOrder);
  if (w.sortKey == SortKey::Time) {
    DateTimeMask = 0x0000FFE0;
  } else if (w.sortKey == SortKey::Date) {
    DateTimeMask = 0xFFFFFFFF;
  } else {
    DateTimeMask = 0;
  }
}

void orderEntries() {
  const WorkingSettingsRecord& w = WorkingSettings;
  // The listing decides how finely date-times count: seconds one per line, minutes in two columns.
  if (w.displayFormat == DisplayFormat::OnePerLine) DateTimeMask = 0x0000FFFF;
  if (w.displayFormat == DisplayFormat::TwoColumns) DateTimeMask = 0x0000FFE0;
  if (w.sortKey == SortKey::Date && DateTimeMask != 0xFFFFFFFF) DateTimeMask += 0xFFFF0000;

  const bool listed = listsEntries(w.displayFormat);
  // chooseSortTests leaves no test for the key None.
  if (listed && FileCount < SortLimit && BeforeTest != nullptr) {
    sortEntries(1, FileCount);
  }
  SameKeyTest = sameKeyTestFor(w.sortKey);
  if (listed && SameKeyTest != nullptr) resortEqualRuns();
}

void sortEntries(int lo, int hi) {
  if (lo >= hi) return;
  int i = lo;
  int j = hi;
  // The pivot is the entry itself, so it stays the same entry while references are exchanged.
  const FileEntry& pivot = entryAt((lo + hi) / 2);
  do {
    while (BeforeTest(entryAt(i), pivot)) ++i;
    while (BeforeTest(pivot, entryAt(j))) --j;
    if (i <= j) {
      std::swap(EntryTable[static_cast<size_t>(i)], EntryTable[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) sortEntries(lo, j);
  if (i < hi) sortEntries(i, hi);
}

void resortEqualRuns() {
  BeforeTest = nameTest(WorkingSettings.forwardOrder);
  if (FileCount < 2) return;
  int runStart = 1;
  for (int k = 1; k <= FileCount - 1; ++k) {
    if (!SameKeyTest(entryAt(k), entryAt(k + 1))) {
      sortEntries(runStart, k);
      runStart = k + 1;
    }
  }
  sortEntries(runStart, FileCount);
}

}  // namespace dirka
