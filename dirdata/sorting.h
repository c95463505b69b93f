#pragma once
// Ordering the entry table by the sort key and direction, with equal keys put into name order.

#include <cstdint>

#include "dirdata/entries.h"

namespace dirka {

using EntryTest = bool (*)(const FileEntry& a, const FileEntry& b);

extern EntryTest BeforeTest;
extern EntryTest SameKeyTest;
extern uint32_t DateTimeMask;
constexpr int SortLimit = 512;

void chooseSortTests();
void orderEntries();
/// Quicksort of the table positions lo to hi (inclusive) with BeforeTest.
void sortEntries(int lo, int hi);
void resortEqualRuns();

}  // namespace dirka
