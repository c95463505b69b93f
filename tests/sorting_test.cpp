/*
 * Pins the exact order that orderEntries gives a table of entries for the sort keys, in both
 * directions and under several layouts. A test lists plain items, the fixture turns them into
 * records and a table of pointers to them, the sort rearranges the pointers, and the names read
 * back are compared with a list worked out beforehand. The results show two stages: a quicksort
 * that does not keep equal keys in find order, and a later pass that puts runs of equal keys into
 * name order. Sorting changes the table in place, so fill must run again before a sort that should
 * start from find order.
 */
#include "dirdata/sorting.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/pc/memory_pc.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

struct Item {
  std::string name;
  int64_t size = 0;
  uint32_t dateTime = 0;
  uint8_t attribute = 0x20;
};

using Names = std::vector<std::string>;

class SortingTest : public PcTest {
protected:
  // Puts the items into the table in this order, as the scan would have found them.
  void fill(const std::vector<Item>& items) {
    // Both are emptied together because the table points into the records. A reference obtained
    // from at() before this call is dead after it.
    records_.clear();
    table_.clear();
    for (const Item& item : items) {
      records_.push_back(FileEntry{item.attribute, item.dateTime, item.size, item.name});
      table_.push_back(&records_.back());
    }
  }
  void sortBy(SortKey key, bool forward, DisplayFormat format = DisplayFormat::ThreeColumns) {
    orderEntries(table_, key, forward, format);
  }
  Names names() const {
    Names result;
    for (const FileEntry* entry : table_) result.emplace_back(entry->name.view());
    return result;
  }
  /// The entry at a table position counted from 1.
  const FileEntry& at(int position) const { return *table_[static_cast<size_t>(position - 1)]; }

  std::vector<const FileEntry*> table_;

private:
  // A deque, because push_back leaves references to its existing elements valid. In a growing
  // vector, a reallocation would leave the earlier pointers in table_ dangling.
  std::deque<FileEntry> records_;
};

// Sizes with many equal keys, in find order.
const std::vector<Item> SizeItems = {{"A", 3}, {"B", 1}, {"C", 3}, {"D", 2},
                                     {"E", 3}, {"F", 1}, {"G", 2}, {"H", 3}};

// The quicksort alone, traced by hand: the middle entry is the pivot, equal entries are exchanged
// across the middle and the left part is sorted first. A stable sort would give B F D G A C E H.
TEST_F(SortingTest, QuicksortLeavesEqualKeysInItsOwnOrder) {
  struct Row {
    bool forward;
    Names expected;
  };
  const Row rows[] = {{true, {"F", "B", "G", "D", "A", "H", "E", "C"}},
                      {false, {"C", "E", "A", "H", "G", "D", "B", "F"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.forward ? "forward" : "reverse");
    fill(SizeItems);
    const SortOrder order = sortOrderFor(SortKey::Size, row.forward, DisplayFormat{0});
    // The bounds are inclusive and count from 1. Forward, the pivot is D with size 2: the first
    // pass exchanges A with G, then C with F, giving G B F D E C A H. Sorting G B F and then E C A
    // H, where all sizes are 3, gives the expected row. Calling sortEntries directly keeps the
    // name pass out of the result.
    sortEntries(table_, 1, static_cast<int>(table_.size()), order.beforeTest, order.dateTimeMask);
    EXPECT_EQ(names(), row.expected);
  }
}

// Directory names of 12 characters cut to the same extension key, so the extension order keeps
// the quicksort's arrangement of them (no name re-sort runs for this key).
TEST_F(SortingTest, ExtensionSortKeepsQuicksortOrderOfEqualKeys) {
  const std::vector<Item> items = {{"LONGNAME.DI1", 0, 0, 0x10}, {"B.TXT"},
                                   {"LONGNAME.DI2", 0, 0, 0x10}, {"A.C"},
                                   {"LONGNAME.DI3", 0, 0, 0x10}, {"MAKEFILE"}};
  fill(items);
  sortBy(SortKey::Extension, true);
  EXPECT_EQ(names(), (Names{"LONGNAME.DI2", "LONGNAME.DI3", "LONGNAME.DI1", "MAKEFILE", "A.C", "B.TXT"}));
  fill(items);
  sortBy(SortKey::Extension, false);
  // The three directories are not a mirror image of the forward result, DI2 DI3 DI1, because the
  // reverse sort makes its own exchanges among equal keys.
  EXPECT_EQ(names(), (Names{"B.TXT", "A.C", "MAKEFILE", "LONGNAME.DI3", "LONGNAME.DI1", "LONGNAME.DI2"}));
}

TEST_F(SortingTest, EveryKeyForwardAndReverse) {
  const uint32_t early = dosDateTime(1990, 1, 1, 10, 0, 0);
  const uint32_t late = dosDateTime(2000, 6, 1, 9, 0, 0);
  const std::vector<Item> items = {
      {"README.TXT", 300, late, 0x21}, {"SUB", 0, early, 0x10},      {"A.C", 20, early, 0x80},
      {"MAKEFILE", 20, late, 0x20},    {"A-B.TXT", 300, late, 0x02}, {"Z.EXE", 5, early, 0x04},
  };
  struct Row {
    const char* name;
    SortKey key;
    bool forward;
    Names expected;
  };
  // Ties are deliberate: A.C and MAKEFILE share size 20, README.TXT and A-B.TXT share 300, and the
  // date takes just two values. Such ties come out in name order, descending when the sort is
  // reversed. In the attribute rows A.C, with 0x80, ranks below 0x02, so that bit does not count
  // as a high value.
  const Row rows[] = {
      {"name", SortKey::Name, true, {"A-B.TXT", "A.C", "MAKEFILE", "README.TXT", "SUB", "Z.EXE"}},
      {"name reverse", SortKey::Name, false, {"Z.EXE", "SUB", "README.TXT", "MAKEFILE", "A.C", "A-B.TXT"}},
      {"size", SortKey::Size, true, {"SUB", "Z.EXE", "A.C", "MAKEFILE", "A-B.TXT", "README.TXT"}},
      {"size reverse", SortKey::Size, false, {"README.TXT", "A-B.TXT", "MAKEFILE", "A.C", "Z.EXE", "SUB"}},
      {"date", SortKey::Date, true, {"A.C", "SUB", "Z.EXE", "A-B.TXT", "MAKEFILE", "README.TXT"}},
      {"date reverse", SortKey::Date, false, {"README.TXT", "MAKEFILE", "A-B.TXT", "Z.EXE", "SUB", "A.C"}},
      {"extension", SortKey::Extension, true, {"MAKEFILE", "SUB", "A.C", "Z.EXE", "A-B.TXT", "README.TXT"}},
      {"extension reverse",
       SortKey::Extension,
       false,
       {"README.TXT", "A-B.TXT", "Z.EXE", "A.C", "SUB", "MAKEFILE"}},
      {"attribute", SortKey::Attribute, true, {"A.C", "A-B.TXT", "Z.EXE", "SUB", "MAKEFILE", "README.TXT"}},
      {"attribute reverse",
       SortKey::Attribute,
       false,
       {"README.TXT", "MAKEFILE", "SUB", "Z.EXE", "A-B.TXT", "A.C"}},
      // 09:00 in 2000 comes before 10:00 in 1990: the time sort ignores the date.
      {"time", SortKey::Time, true, {"A-B.TXT", "MAKEFILE", "README.TXT", "A.C", "SUB", "Z.EXE"}},
      {"time reverse", SortKey::Time, false, {"Z.EXE", "SUB", "A.C", "README.TXT", "MAKEFILE", "A-B.TXT"}},
      {"none", SortKey::None, true, {"README.TXT", "SUB", "A.C", "MAKEFILE", "A-B.TXT", "Z.EXE"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fill(items);
    sortBy(row.key, row.forward);
    EXPECT_EQ(names(), row.expected);
  }
}

TEST_F(SortingTest, NamesCompareByUnsignedCodeAndShorterFirst) {
  // Code 0x80 must follow Z, while a signed char comparison would put it first. A-B.TXT precedes
  // A.TXT because '-' (0x2D) is below '.' (0x2E), and AB precedes AB.C as its prefix.
  fill({{"\x80"
         "X"},
        {"AB.C"},
        {"AB"},
        {"ZZ"},
        {"A.TXT"},
        {"A-B.TXT"}});
  sortBy(SortKey::Name, true);
  EXPECT_EQ(names(), (Names{"A-B.TXT", "A.TXT", "AB", "AB.C", "ZZ",
                            "\x80"
                            "X"}));
}

TEST_F(SortingTest, EqualRunsFollowTheDirectionByName) {
  fill(SizeItems);
  sortBy(SortKey::Size, true);
  // Unlike the bare quicksort, which gives F before B, the full ordering arranges each run of
  // equal sizes by name, and the reverse result is its exact mirror.
  EXPECT_EQ(names(), (Names{"B", "F", "D", "G", "A", "C", "E", "H"}));
  fill(SizeItems);
  sortBy(SortKey::Size, false);
  EXPECT_EQ(names(), (Names{"H", "E", "C", "A", "G", "D", "F", "B"}));
}

TEST_F(SortingTest, DateTimeMaskFollowsTheLayout) {
  struct Row {
    SortKey key;
    int16_t format;
    uint32_t mask;
  };
  // In a packed DOS date and time the low 16 bits are the time, and the lowest five of those are
  // the seconds in steps of two. A mask ending in E0 therefore ignores seconds, and one starting
  // with 0000 ignores the date.
  const Row rows[] = {
      {SortKey::Date, 1, 0xFFFFFFFF}, {SortKey::Date, 2, 0xFFFFFFE0}, {SortKey::Date, 3, 0xFFFFFFFF},
      {SortKey::Date, 5, 0xFFFFFFFF}, {SortKey::Time, 1, 0x0000FFFF}, {SortKey::Time, 2, 0x0000FFE0},
      {SortKey::Time, 3, 0x0000FFE0}, {SortKey::Time, 5, 0x0000FFE0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "key " << codeOf(row.key) << " format " << row.format);
    EXPECT_EQ(sortOrderFor(row.key, true, DisplayFormat{row.format}).dateTimeMask, row.mask);
  }
}

TEST_F(SortingTest, TwoColumnsTreatTheSameMinuteAsEqual) {
  // Seconds 40, 50 and 0 differ only in the five bits that the two-column mask drops, so there the
  // names decide. One entry per line keeps the seconds, giving 0, 40, 50.
  const std::vector<Item> items = {{"B", 0, dosDateTime(2001, 2, 3, 4, 5, 40)},
                                   {"A", 0, dosDateTime(2001, 2, 3, 4, 5, 50)},
                                   {"C", 0, dosDateTime(2001, 2, 3, 4, 5, 0)}};
  fill(items);
  sortBy(SortKey::Date, true, DisplayFormat::TwoColumns);
  EXPECT_EQ(names(), (Names{"A", "B", "C"}));
  fill(items);
  sortBy(SortKey::Date, true, DisplayFormat::OnePerLine);
  EXPECT_EQ(names(), (Names{"C", "B", "A"}));
}

TEST_F(SortingTest, DatesFrom2044CountAsEarliest) {
  // The year is stored as an offset from 1980 in the top seven bits, so from offset 64, the year
  // 2044, the highest bit is set. 2050 has offset 70 and ranks as a negative number would, below
  // 1985.
  fill({{"NEW", 0, dosDateTime(2050, 1, 1)}, {"OLD", 0, dosDateTime(1985, 1, 1)}});
  sortBy(SortKey::Date, true);
  EXPECT_EQ(names(), (Names{"NEW", "OLD"}));
}

TEST_F(SortingTest, SummaryOnlyLeavesFindOrder) {
  for (DisplayFormat format : {DisplayFormat::SummaryStored, DisplayFormat::SummaryOnly}) {
    SCOPED_TRACE(codeOf(format));
    fill(SizeItems);
    sortBy(SortKey::Size, true, format);
    // The quicksort would bring B and F, of size 1, to the front, so A in first place shows that
    // it did not run.
    EXPECT_EQ(names(), (Names{"A", "B", "C", "D", "E", "F", "G", "H"}));
  }
}

TEST_F(SortingTest, KeyNoneSelectsNoTest) {
  fill(SizeItems);
  sortBy(SortKey::None, false);
  const SortOrder order = sortOrderFor(SortKey::None, false, DisplayFormat::ThreeColumns);
  EXPECT_EQ(order.beforeTest, nullptr);
  EXPECT_EQ(order.sameKeyTest, nullptr);
  EXPECT_EQ(names(), (Names{"A", "B", "C", "D", "E", "F", "G", "H"}));
}

// Names N000.. in find order with sizes falling in pairs; the quicksort runs below 512 entries only.
std::vector<Item> pairedSizes(int count) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    // Numbers fall as i rises, so within a pair find order is the opposite of name order: for 512
    // entries the first two are N511 and N510, both of size 1000. The padding needs numbers of at
    // most three digits, so count must not exceed 1000.
    const std::string number = std::to_string(count - 1 - i);
    items.push_back({"N" + std::string(3 - number.size(), '0') + number, 1000 - i / 2});
  }
  return items;
}

TEST_F(SortingTest, SortLimitSkipsTheQuicksortButNotTheNameResort) {
  fill(pairedSizes(511));
  sortBy(SortKey::Size, true);
  // The last of 511 entries has i = 510 and size 1000 - 255 = 745. Finding it first shows that the
  // quicksort ran.
  EXPECT_EQ(at(1).size, 745);
  EXPECT_EQ(at(511).size, 1000);
  for (int count : {512, 520}) {
    SCOPED_TRACE(count);
    fill(pairedSizes(count));
    sortBy(SortKey::Size, true);
    EXPECT_EQ(at(1).size, 1000) << "find order kept";
    // Copied into strings because the next fill destroys the records.
    const std::string first(at(1).name.view());
    const std::string second(at(2).name.view());
    EXPECT_LT(first, second) << "an equal pair is put into name order";
    fill(pairedSizes(count));
    sortBy(SortKey::Name, true);
    // Names are unique, so there is no equal run to rearrange and the highest number stays first,
    // where a sorted table would start with N000.
    EXPECT_EQ(at(1).name, pairedSizes(count)[0].name);
  }
}

TEST_F(SortingTest, EmptyAndSingleTablesStayAsTheyAre) {
  // The empty table makes the upper bound 0, below the first position 1, which the sort has to
  // accept for these keys.
  for (int16_t key = 1; key <= 7; ++key) {
    SCOPED_TRACE(key);
    fill({});
    sortBy(SortKey{key}, true);
    EXPECT_TRUE(table_.empty());
    fill({{"ONLY", 5}});
    sortBy(SortKey{key}, false);
    EXPECT_EQ(names(), Names{"ONLY"});
  }
}

}  // namespace
}  // namespace dirka
