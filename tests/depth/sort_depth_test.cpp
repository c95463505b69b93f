// The quicksort's depth on inputs that part it as unevenly as they can: 200,000 entries sorted
// and in organ-pipe order (rising, then falling) are sorted on a thread of 1 MiB of stack, which a
// call per level of a part of n - 1 entries would overflow long before the end. Built on its own,
// optimised and without sanitizers: the organ pipe takes the design's pivot some 10^10
// comparisons.

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "dirdata/sorting.h"

namespace dirka {
namespace {

constexpr size_t Stack = size_t{1} << 20;

struct SortJob {
  std::vector<const FileEntry*>* table;
  EntryTest before;
};

void* runSort(void* argument) {
  auto* job = static_cast<SortJob*>(argument);
  sortEntries(*job->table, 1, static_cast<Position>(job->table->size()), job->before, 0);
  return nullptr;
}

// Sorts the table on a thread with a small stack; a stack overflow ends the test program.
void sortOnSmallStack(std::vector<const FileEntry*>& table, EntryTest before) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, Stack), 0);
  SortJob job{&table, before};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, runSort, &job), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

bool sizeBefore(const FileEntry& a, const FileEntry& b, uint32_t) { return a.size < b.size; }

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
    sortOnSmallStack(table, sizeBefore);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const FileEntry* a, const FileEntry* b) { return a->size < b->size; }));
  }
}

}  // namespace
}  // namespace dirka
