// The quicksort's depth on inputs that part it as unevenly as they can: 200,000 entries sorted
// and in organ-pipe order (rising, then falling) are sorted on a thread of 1 MiB of stack, which a
// call per level of a part of n - 1 entries would overflow long before the end. Built on its own,
// optimised and without sanitizers: the organ pipe takes the middle pivot some 10^10
// comparisons (about 6 s).

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "dirdata/sorting.h"

namespace dirka {
namespace {

constexpr size_t Stack = size_t{1} << 20;

// A whole listing's sort by size, as the run orders its entries.
void* runSort(void* argument) {
  auto* table = static_cast<std::vector<const FileEntry*>*>(argument);
  orderEntries(*table, SortKey::Size, true, DisplayFormat::OnePerLine, Extent::Whole);
  return nullptr;
}

// Sorts the table on a thread with a small stack; a stack overflow ends the test program.
void sortOnSmallStack(std::vector<const FileEntry*>& table) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, Stack), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, runSort, &table), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

TEST(SortDepthTest, SortedAndOrganPipeInputsSortOnASmallStack) {
  constexpr int64_t Count = 200000;
  struct Case {
    const char* name;
    int64_t (*size)(int64_t i);
  };
  const Case cases[] = {
      {"sorted", [](int64_t i) { return i; }},
      {"organ pipe", [](int64_t i) { return i < Count / 2 ? i : Count - i; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::deque<FileEntry> records;
    std::vector<const FileEntry*> table;
    for (int64_t i = 0; i < Count; ++i) {
      records.push_back(FileEntry{0x20, 0, c.size(i), "F.TXT"});
      table.push_back(&records.back());
    }
    sortOnSmallStack(table);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const FileEntry* a, const FileEntry* b) { return a->size < b->size; }));
  }
}

}  // namespace
}  // namespace dirka
