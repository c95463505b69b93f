// Whole directories (--whole): every matching entry kept, sorted by the same tests and quicksort,
// counted in the totals; and the notes a listing of the table gives where its limits applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/sorting.h"
#include "platform/dos_attributes.h"
#include "platform/dos_match.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// The generated entry number i: a unique 8.3 name, and sizes, dates and attributes drawn so that
// every key has many equal values (runs that the name re-sort orders).
SearchRecord generatedEntry(uint64_t i) {
  uint64_t x = (i + 1) * 6364136223846793005ULL + 1442695040888963407ULL;
  x ^= x >> 29;
  static constexpr const char* Extensions[] = {".TXT", ".C", ".DAT", "", ".H", ".TX"};
  static constexpr uint8_t Attributes[] = {ArchiveBit, ArchiveBit | ReadOnlyBit, 0, ArchiveBit | HiddenBit};
  SearchRecord record;
  char name[16];
  // The numbers are scrambled, so that the find order is no sorted order.
  std::snprintf(name, sizeof name, "F%07llu%s", static_cast<unsigned long long>((i * 7919) % 10000000),
                Extensions[x % 6]);
  record.name = name;
  record.size = static_cast<int64_t>((x >> 8) % 997);
  record.dateTime = static_cast<uint32_t>(0x1E000000 + ((x >> 20) % 50) * 0x10000 + ((x >> 32) % 300));
  record.attribute = (x >> 40) % 50 == 0 ? DirectoryBit : Attributes[(x >> 44) % 4];
  return record;
}

// A directory of `count` generated entries, made as they are asked for.
class GeneratedSearch : public DirectorySearch {
public:
  explicit GeneratedSearch(uint64_t count) : count_(count) {}
  Status findFirst(std::string_view, uint8_t searchAttribute, SearchRecord& record) override {
    attribute_ = searchAttribute;
    next_ = 0;
    const Status first = findNext(record);
    return first.error() == DosError::NoMoreFiles ? Status(DosError::FileNotFound) : first;
  }
  Status findNext(SearchRecord& record) override {
    while (next_ < count_) {
      SearchRecord entry = generatedEntry(next_++);
      if (!dosAttributeEligible(entry.attribute, attribute_)) continue;
      entry.state = record.state;
      entry.detailsWanted = record.detailsWanted;
      record = std::move(entry);
      return Status();
    }
    return Status(DosError::NoMoreFiles);
  }

private:
  uint64_t count_;
  uint64_t next_ = 0;
  uint8_t attribute_ = 0;
};

class WholeDirectoryTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    pc.addDirectory("C:\\WORK");
    pc.setCurrent('C', "WORK");
  }
  void TearDown() override { pc.install(); }
  // Lists a generated directory of `count` entries with these arguments.
  int listGenerated(uint64_t count, std::vector<std::string> args) {
    search_ = std::make_unique<GeneratedSearch>(count);
    Platform platform = installedPlatform();
    platform.search = search_.get();
    installPlatform(platform);
    return runWith(std::move(args));
  }

private:
  std::unique_ptr<GeneratedSearch> search_;
};

TEST_F(WholeDirectoryTest, NotesSayWhatTheTableLeftOutAndLeftUnsorted) {
  const std::string leftOut =
      "DIRKA.EXE: 80 more matching entries were not listed (the table holds 520); "
      "the listing and its totals cover the first 520 found in directory order; "
      "--whole lists them all";
  const auto unsorted = [](int n) {
    return "DIRKA.EXE: the " + std::to_string(n) +
           " entries are listed in the file system's order, unsorted (the sort stops at 512 entries); "
           "--whole sorts them all";
  };
  struct Case {
    const char* name;
    int files;
    std::vector<std::string> args;
    std::vector<std::string> notes;
    bool wholeInFile = false;  // the user's settings file says wholeDirectory = yes
  };
  const Case cases[] = {
      {"both", 600, {"/1", "}R.TXT"}, {leftOut, unsorted(520)}},
      {"summary only: nothing is listed unsorted", 600, {"/6"}, {leftOut}},
      {"no sort key", 600, {"/5", "/O", "}R.TXT"}, {leftOut}},
      {"512 sorted no more", 512, {"/3", "}R.TXT"}, {unsorted(512)}},
      {"511 are sorted", 511, {"/1", "}R.TXT"}, {}},
      {"whole", 600, {"--whole", "/1", "}R.TXT"}, {}},
      {"whole, summary only", 600, {"--whole", "/6"}, {}},
      {"from the settings file", 600, {"/2", "}R.TXT"}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc = MemoryPc();
    pc.addDirectory("C:\\WORK");
    pc.setCurrent('C', "WORK");
    for (int i = 0; i < c.files; ++i) pc.addFile("C:\\WORK\\F" + std::to_string(i) + ".TXT", 1);
    if (c.wholeInFile) pc.putUserFile("dirka", "wholeDirectory = yes\n");
    pc.install();
    freshRun();
    EXPECT_EQ(runWith(c.args), 0);
    EXPECT_EQ(pc.warnings, c.notes);
  }
}

// The order the listing must have: the key (masked as the layout shows it), then the name, both
// in the direction asked for; the extension key alone, as its equal keys are the quicksort's.
bool referenceBefore(const FileEntry& a, const FileEntry& b, SortKey key, bool forward, uint32_t mask) {
  const auto masked = [mask](const FileEntry& e) { return static_cast<int32_t>(e.dateTime & mask); };
  const FileEntry& x = forward ? a : b;
  const FileEntry& y = forward ? b : a;
  switch (key) {
    case SortKey::Size:
      if (x.size != y.size) return x.size < y.size;
      break;
    case SortKey::Date:
    case SortKey::Time:
      if (masked(x) != masked(y)) return masked(x) < masked(y);
      break;
    case SortKey::Attribute:
      if (x.attribute != y.attribute) return (x.attribute & 0x7F) < (y.attribute & 0x7F);
      break;
    default:
      break;
  }
  return x.name < y.name;
}

// The quicksort as it is written without any care for its depth, for the extension key, whose
// equal keys come out in the quicksort's own order.
void plainQuicksort(std::vector<const FileEntry*>& t, int64_t lo, int64_t hi, const SortOrder& order) {
  int64_t i = lo;
  int64_t j = hi;
  const FileEntry& pivot = *t[static_cast<size_t>((lo + hi) / 2 - 1)];
  do {
    while (order.beforeTest(*t[static_cast<size_t>(i - 1)], pivot, order.dateTimeMask)) ++i;
    while (order.beforeTest(pivot, *t[static_cast<size_t>(j - 1)], order.dateTimeMask)) --j;
    if (i <= j) std::swap(t[static_cast<size_t>(i++ - 1)], t[static_cast<size_t>(j-- - 1)]);
  } while (i <= j);
  if (lo < j) plainQuicksort(t, lo, j, order);
  if (i < hi) plainQuicksort(t, i, hi, order);
}

TEST(WholeSortTest, EveryKeyGivesTheSameOrderAsAnIndependentSortPastTheTable) {
  for (const uint64_t count : {600, 70000}) {
    std::deque<FileEntry> records;
    std::vector<const FileEntry*> found;
    for (uint64_t i = 0; i < count; ++i) {
      const SearchRecord r = generatedEntry(i);
      records.push_back(
          FileEntry{r.attribute == 0 ? PlainFileMark : r.attribute, r.dateTime, r.size, r.name});
      found.push_back(&records.back());
    }
    for (const SortKey key : {SortKey::Name, SortKey::Size, SortKey::Date, SortKey::Extension, SortKey::None,
                              SortKey::Attribute, SortKey::Time}) {
      for (const bool forward : {true, false}) {
        for (const DisplayFormat format : {DisplayFormat::OnePerLine, DisplayFormat::FiveColumns}) {
          SCOPED_TRACE(testing::Message()
                       << count << " entries, key " << static_cast<int>(key) << (forward ? " up" : " down")
                       << ", format " << static_cast<int>(format));
          std::vector<const FileEntry*> table = found;
          orderEntries(table, key, forward, format, Extent::Whole);
          std::vector<const FileEntry*> expected = found;
          const SortOrder order = sortOrderFor(key, forward, format);
          if (key == SortKey::Extension) {
            plainQuicksort(expected, 1, static_cast<int64_t>(count), order);
          } else if (key != SortKey::None) {
            std::sort(expected.begin(), expected.end(), [&](const FileEntry* a, const FileEntry* b) {
              return referenceBefore(*a, *b, key, forward, order.dateTimeMask);
            });
          }
          ASSERT_TRUE(table == expected);
        }
      }
    }
  }
}

// The entry names of a report's lines, upper-cased, in their order.
std::vector<std::string> reportedNames(const std::string& report) {
  std::vector<std::string> names;
  for (size_t at = report.find(" F"); at != std::string::npos; at = report.find(" F", at + 1)) {
    if (report.size() > at + 9 && report[at - 1] == '\n' &&
        std::isdigit(static_cast<unsigned char>(report[at + 2])))
      names.push_back(report.substr(at + 1, 8));
  }
  return names;
}

TEST_F(WholeDirectoryTest, SeventyThousandEntriesAreListedSortedAndCounted) {
  constexpr int Count = 70000;
  ASSERT_EQ(listGenerated(Count, {"--whole", "/1", "/N", "}R.TXT"}), 0);
  EXPECT_TRUE(pc.warnings.empty());
  // Files and directories both count as entries; the summary counts the files apart.
  EXPECT_EQ(run.scan.fileCount, Count);
  EXPECT_EQ(run.scan.entryTable.size(), static_cast<size_t>(Count));
  const std::string& report = pc.reports["R.TXT"];
  const std::vector<std::string> names = reportedNames(report);
  ASSERT_EQ(names.size(), static_cast<size_t>(Count));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  const int64_t files = Count - run.scan.dirCount;
  EXPECT_NE(report.find("Bytes used in   " + std::to_string(files) + "    Files "), std::string::npos);
}

TEST_F(WholeDirectoryTest, TheAutomaticLayoutTakesFiveColumnsForAnyWholeCount) {
  for (const int count : {70000, 520}) {
    SCOPED_TRACE(count);
    freshRun();
    ASSERT_EQ(listGenerated(static_cast<uint64_t>(count), {"--whole", "/4", "}R.TXT"}), 0);
    EXPECT_EQ(run.settings.displayFormat, DisplayFormat::FiveColumns);
  }
  // The table's score keeps its 16-bit wrap, and past 10000 lists nothing.
  EXPECT_EQ(autoLayoutScore(70000, 25, Extent::Whole), 56000);
  EXPECT_EQ(automaticLayout(autoLayoutScore(501, 1, Extent::Whole), Extent::Whole),
            DisplayFormat::FiveColumns);
  EXPECT_EQ(automaticLayout(autoLayoutScore(501, 1)), DisplayFormat::Automatic);
}

TEST_F(WholeDirectoryTest, AMillionEntriesAreCountedOnTheScreenAndInTheReport) {
  constexpr int Count = 1000000;
  ASSERT_EQ(listGenerated(Count, {"--whole", "/6"}), 0);
  EXPECT_EQ(run.scan.fileCount, Count);
  const int64_t files = Count - run.scan.dirCount;
  // The spacing after the count follows the parity of the path text's length and every digit.
  const size_t pathLength = std::min<size_t>(std::min<size_t>(run.path.displayPath.size() + 2, 64) + 2, 64);
  const bool odd = (pathLength + std::to_string(files).size()) % 2 == 1;
  const std::string count = std::to_string(files) + (odd ? "  Files" : " Files");
  // The count stands between the waste figure and the free figure, overwriting neither label.
  const int rowB = rowWith(" Files");
  ASSERT_GT(rowB, 0);
  const std::string shown = row(rowB);
  EXPECT_NE(shown.find(" " + count + " "), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(1, 5), "Waste") << shown;
  EXPECT_EQ(shown.substr(75, 4), "Free") << shown;
  EXPECT_EQ(row(rowB - 1).substr(75, 4), "Used") << row(rowB - 1);

  freshRun();
  ASSERT_EQ(listGenerated(Count, {"--whole", "/5", "}R.TXT"}), 0);
  const std::string& report = pc.reports["R.TXT"];
  EXPECT_NE(report.find("Bytes used in   " + std::to_string(files) + "    Files "), std::string::npos);
  // The totals cover every entry: sizes below 997 each, so the byte total is below 997 million.
  const size_t used = report.find("Bytes used in ");
  ASSERT_NE(used, std::string::npos);
  EXPECT_GT(run.scan.totalFileBytes, ByteTotal{Count} * 400);
}

}  // namespace
}  // namespace dirka
