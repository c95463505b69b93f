#include "dirdata/sorting.h"

namespace dirka {

EntryTest BeforeTest = nullptr;
EntryTest SameKeyTest = nullptr;
uint32_t DateTimeMask = 0;

// Placeholder until the sort lands: the table keeps the order the search found.
void chooseSortTests() {}
void orderEntries() {}
void sortEntries(int, int) {}
void resortEqualRuns() {}

}  // namespace dirka
