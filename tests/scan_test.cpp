/*
 * Checks how a directory search becomes a table of entries with counts and byte totals, run
 * against an in-memory PC. A test adds files, sets options and calls scan(), which analyses the
 * argument, reads the disk figures and then collects the entries. That order is needed, since
 * collecting uses the path and cluster size left in run. Results are read from run.scan and
 * warnings from pc.warnings, while some tests call the helpers for keys, allocation and disk
 * figures directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/run_sequence.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "dirdata/sorting.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

std::vector<std::string> storedNames(const Scan& scan) {
  std::vector<std::string> names;
  for (const FileEntry* entry : scan.entryTable) names.emplace_back(entry->name.view());
  return names;
}

class ScanTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    pc.addDirectory("C:\\WORK");
    pc.setCurrent('C', "WORK");
    run.settings.includeHidden = true;
    run.settings.includeDirectories = true;
  }
  // An empty argument lists the current directory. Several scans may share one run, because
  // collecting starts the table and its counts afresh. The disk figures are read again on each
  // call, so a cluster size set by hand would be lost here.
  void scan(const std::string& argument = "") {
    analysePath(run.path, argument);
    run.disk = readDiskFigures();
    collectEntries(run);
  }
  // The qualified name is needed: plain storedNames would find this member first, and it takes no
  // argument.
  std::vector<std::string> storedNames() const { return dirka::storedNames(run.scan); }
};

TEST_F(ScanTest, AttributeMaskFollowsHiddenAndDirectorySettings) {
  struct Row {
    bool includeHidden;
    bool includeDirectories;
    uint8_t mask;
  };
  // Each setting governs one bit, 0x02 for hidden and 0x10 for directories. From 0xB7, dropping
  // directories gives 0xA7, dropping hidden gives 0xB5 and dropping both gives 0xA5.
  const Row rows[] = {{true, true, 0xB7}, {true, false, 0xA7}, {false, true, 0xB5}, {false, false, 0xA5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "hidden " << row.includeHidden << " dirs " << row.includeDirectories);
    run.settings.includeHidden = row.includeHidden;
    run.settings.includeDirectories = row.includeDirectories;
    scan();
    EXPECT_EQ(run.scan.attributeMask, row.mask);
  }
}

TEST_F(ScanTest, DotEntriesAreNeverStoredNorCounted) {
  pc.addDirectory("C:\\WORK\\SUB");
  // Hidden files are included here (0x22 has bit 0x02), so it is the leading dot that keeps this
  // one out.
  pc.addFile("C:\\WORK\\.PROFILE", 10, 0, 0x22);
  pc.addFile("C:\\WORK\\A.TXT", 10);
  pc.setCurrent('C', "WORK\\SUB");
  pc.addFile("C:\\WORK\\SUB\\B.TXT", 5);
  scan();
  EXPECT_EQ(storedNames(), std::vector<std::string>{"B.TXT"});
  EXPECT_EQ(run.scan.dirCount, 0);
  pc.setCurrent('C', "WORK");
  scan();
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"SUB", "A.TXT"}));
  EXPECT_EQ(run.scan.dirCount, 1);
}

// HIDDEN.RO (0x03) and HIDSYS.SYS (0x06) both carry the hidden bit 0x02 and disappear together.
// SYSTEM.SYS (0x04) stays, as the system bit alone does not hide a file. The lists follow the
// order of adding, because nothing sorts the table here.
TEST_F(ScanTest, SettingsDecideWhichAttributesAreListed) {
  pc.addDirectory("C:\\WORK\\SUB");
  pc.addFile("C:\\WORK\\HIDDEN.RO", 1, 0, 0x03);
  pc.addFile("C:\\WORK\\SYSTEM.SYS", 1, 0, 0x04);
  pc.addFile("C:\\WORK\\HIDSYS.SYS", 1, 0, 0x06);
  pc.addFile("C:\\WORK\\PLAIN", 1, 0, 0x00);
  pc.addFile("C:\\WORK\\ARCHIVE.TXT", 1, 0, 0x20);
  struct Row {
    const char* name;
    bool includeHidden;
    bool includeDirectories;
    std::vector<std::string> names;
    int dirCount;
  };
  const Row rows[] = {
      {"everything", true, true, {"SUB", "HIDDEN.RO", "SYSTEM.SYS", "HIDSYS.SYS", "PLAIN", "ARCHIVE.TXT"}, 1},
      {"no directories", true, false, {"HIDDEN.RO", "SYSTEM.SYS", "HIDSYS.SYS", "PLAIN", "ARCHIVE.TXT"}, 0},
      {"no hidden", false, true, {"SUB", "SYSTEM.SYS", "PLAIN", "ARCHIVE.TXT"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    run.settings.includeHidden = row.includeHidden;
    run.settings.includeDirectories = row.includeDirectories;
    scan();
    EXPECT_EQ(storedNames(), row.names);
    EXPECT_EQ(run.scan.dirCount, row.dirCount);
  }
}

// A file with no attribute bits is stored with PlainFileMark instead of 0x00, and extensionKey()
// must still split such a name into extension and base.
TEST_F(ScanTest, PlainFileIsStoredWithPlainFileMark) {
  pc.addFile("C:\\WORK\\PLAIN.DAT", 7, dosDateTime(1999, 12, 31, 23, 59, 58), 0x00);
  scan();
  ASSERT_EQ(run.scan.fileCount, 1);
  const FileEntry& entry = *run.scan.entryTable[0];
  EXPECT_EQ(entry.attribute, PlainFileMark);
  EXPECT_EQ(entry.size, 7);
  EXPECT_EQ(entry.dateTime, dosDateTime(1999, 12, 31, 23, 59, 58));
  EXPECT_EQ(extensionKey(entry.name, entry.attribute).view(), "DAT PLAIN.");
}

TEST_F(ScanTest, PatternFilterSearchesNameOrWholeText) {
  for (const char* name : {"XABCY.TXT", "XY.ABC", "ABC", "XAB.CPP", "ABX.C"}) {
    pc.addFile(std::string("C:\\WORK\\") + name, 1);
  }
  // A pattern without a dot is looked for in the name part only, so XY.ABC is left out although
  // its extension is ABC. With a dot the whole text is searched: XAB.CPP contains AB.C, ABX.C does
  // not.
  scan("*ABC*");
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"XABCY.TXT", "ABC"}));
  scan("*AB.C*");
  EXPECT_EQ(storedNames(), std::vector<std::string>{"XAB.CPP"});
}

TEST_F(ScanTest, ExtensionKeys) {
  struct Row {
    const char* name;
    uint8_t attribute;
    const char* key;
  };
  // A file's key is its extension padded to three characters, a blank, then the name with its dot,
  // cut at twelve characters; AUTOEXEC.BAT would need thirteen and loses the dot. A directory, or
  // a name without an extension, gets a leading blank and its text unsplit, under the same limit.
  const Row rows[] = {
      {"README.TXT", 0x20, "TXT README."},    {"COMMAND.COM", 0x20, "COM COMMAND."},
      {"AUTOEXEC.BAT", 0x20, "BAT AUTOEXEC"}, {"A.C", 0x20, "C   A."},
      {"MAKEFILE", 0x20, " MAKEFILE"},        {"MY.DIR", 0x10, " MY.DIR"},
      {"LONGNAME.DIR", 0x10, " LONGNAME.DI"}, {"AB.CD", 0x80, "CD  AB."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(extensionKey(row.name, row.attribute).view(), row.key);
  }
}

TEST_F(ScanTest, AllocationRoundsUpToWholeClusters) {
  struct Row {
    int64_t clusterSize;
    int64_t size;
    ByteTotal allocation;
  };
  // A started cluster counts in full: at 2048 bytes per cluster, 2049 bytes take two clusters, or
  // 4096 bytes.
  const Row rows[] = {
      // The clusters of the largest size pass 64 bits.
      {4096, INT64_MAX, static_cast<ByteTotal>(1) << 63},
      {2048, 0, 0},
      {2048, 1, 2048},
      {2048, 2048, 2048},
      {2048, 2049, 4096},
      {65536, 65537, 131072},
      {4096, 5LL << 30, 5LL << 30},
      {4096, (5LL << 30) + 1, (5LL << 30) + 4096},
      // Without a cluster size nothing is rounded and nothing is divided by zero.
      {0, 0, 0},
      {0, 1234, 1234},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "cluster " << row.clusterSize << " size " << row.size);
    EXPECT_EQ(allocationOf(row.size, row.clusterSize), row.allocation);
  }
}

// 520 entries of the largest size, the most the table holds: the totals are exact.
TEST_F(ScanTest, TotalsOfTheLargestSizesDoNotOverflow) {
  for (int i = 0; i < EntryTableSize; ++i) pc.addFile("C:\\WORK\\F" + std::to_string(i), INT64_MAX);
  analysePath(run.path, "");
  // Set by hand, as scan() would replace it with the drive's own figure. Each file of 2^63 - 1
  // bytes rounds up by one byte to 2^63, so the two totals differ by exactly 520.
  run.disk.clusterSize = 512;
  collectEntries(run);
  ASSERT_EQ(run.scan.fileCount, EntryTableSize);
  EXPECT_EQ(decimal(run.scan.totalFileBytes), "4796153459164483419640");
  EXPECT_EQ(decimal(run.scan.allocatedBytes), "4796153459164483420160");
}

TEST_F(ScanTest, DiskFigures) {
  DiskFreeSpace figures;
  figures.sectorsPerCluster = 128;
  figures.bytesPerSector = 512;
  figures.totalClusters = 40000;
  figures.freeClusters = 10000;
  figures.availableClusters = 10000;
  pc.addDrive('D', figures);
  pc.setCurrent('D', "");
  const DiskFigures disk = readDiskFigures();
  // 128 sectors of 512 bytes make 65536. The LL suffix matters below, since 40000 * 65536 does not
  // fit a 32-bit int.
  EXPECT_EQ(disk.clusterSize, 65536);
  EXPECT_EQ(disk.usedDiskBytes, 30000LL * 65536);
  EXPECT_EQ(disk.freeBytes, 10000LL * 65536);
  EXPECT_EQ(disk.totalBytes, 40000LL * 65536);
}

// A failed query leaves free and total at -1, which no real figure can be, but used space and
// cluster size at 0. That zero turns rounding off, so the allocation equals the file's 5000 bytes.
TEST_F(ScanTest, FailedFreeSpaceQueryGivesNoClusterSize) {
  pc.addDrive('D', Status(DosError::InvalidDrive));
  pc.setCurrent('D', "");
  pc.addFile("D:\\BIG.DAT", 5000);
  analysePath(run.path, "D:\\");
  run.disk = readDiskFigures();
  EXPECT_EQ(run.disk.clusterSize, 0);
  EXPECT_EQ(run.disk.usedDiskBytes, 0);
  EXPECT_EQ(run.disk.freeBytes, -1);
  EXPECT_EQ(run.disk.totalBytes, -1);
  collectEntries(run);
  EXPECT_EQ(run.scan.totalFileBytes, 5000);
  EXPECT_EQ(run.scan.allocatedBytes, 5000);
}

TEST_F(ScanTest, TotalsCountStoredEntriesOnly) {
  pc.addFile("C:\\WORK\\A.TXT", 100);
  pc.addFile("C:\\WORK\\B.DOC", 3000);
  pc.addFile("C:\\WORK\\.HIDDEN", 999);
  scan("*.TXT");
  EXPECT_EQ(run.scan.fileCount, 1);
  EXPECT_EQ(run.scan.totalFileBytes, 100);
  EXPECT_EQ(run.scan.allocatedBytes, 2048);
}

// Passes the search on to the in-memory PC and records what each call asked for.
class RecordingSearch : public DirectorySearch {
public:
  explicit RecordingSearch(DirectorySearch& inner) : inner_(inner) {}
  Status findFirst(std::string_view spec, uint8_t attribute, SearchRecord& record) override {
    // Noted before the call is passed on, so the list holds what the caller asked for; an index in
    // it is the number of the call.
    detailsWanted.push_back(record.detailsWanted);
    return inner_.findFirst(spec, attribute, record);
  }
  Status findNext(SearchRecord& record) override {
    detailsWanted.push_back(record.detailsWanted);
    return inner_.findNext(record);
  }
  std::vector<bool> detailsWanted;

private:
  DirectorySearch& inner_;
};

TEST_F(ScanTest, EntriesPastTheTableAreCountedWithoutDetailsAndReported) {
  for (int i = 0; i < 600; ++i) pc.addFile("C:\\WORK\\F" + std::to_string(i) + ".TXT", 1);
  pc.addFile("C:\\WORK\\.SKIPPED", 1);
  pc.addFile("C:\\WORK\\OTHER.DOC", 1);
  RecordingSearch search(pc);
  // Only the search is replaced, in a copy of the installed platform. The platform then points to
  // a local object, so pc is installed again at the end, before that object goes out of scope.
  Platform platform = installedPlatform();
  platform.search = &search;
  installPlatform(platform);
  scan("*.TXT");
  EXPECT_EQ(run.scan.fileCount, 520);
  EXPECT_EQ(run.scan.entryTable[519]->name, "F519.TXT");
  EXPECT_EQ(run.scan.unlistedCount, 80);
  EXPECT_EQ(run.scan.totalFileBytes, 520);
  EXPECT_EQ(run.scan.allocatedBytes, 520 * 2048);
  ASSERT_EQ(search.detailsWanted.size(), 601u);  // findFirst, 599 hits and the final "no more"
  const auto detailed = std::count(search.detailsWanted.begin(), search.detailsWanted.end(), true);
  EXPECT_EQ(detailed, 520) << "every find after the 520th stored entry only counts";
  EXPECT_TRUE(std::all_of(search.detailsWanted.begin() + 520, search.detailsWanted.end(),
                          [](bool wanted) { return !wanted; }));
  EXPECT_EQ(pc.warnings, std::vector<std::string>{
                             "DIRKA.EXE: 80 more matching entries were not listed (the table holds 520); "
                             "the listing and its totals cover the first 520 found in directory order; "
                             "--whole lists them all"});
  pc.install();
}

TEST_F(ScanTest, FullTableWithoutOverflowGivesNoWarning) {
  // Exactly 520 entries fill the table without a warning. The 521st, LAST, is the first without
  // room, and a single one brings out the singular wording.
  for (int i = 0; i < 520; ++i) pc.addFile("C:\\WORK\\F" + std::to_string(i), 1);
  scan();
  EXPECT_EQ(run.scan.fileCount, 520);
  EXPECT_EQ(run.scan.unlistedCount, 0);
  EXPECT_TRUE(pc.warnings.empty());
  pc.addFile("C:\\WORK\\LAST", 1);
  scan();
  EXPECT_EQ(pc.warnings, std::vector<std::string>{
                             "DIRKA.EXE: 1 more matching entry was not listed (the table holds 520); the "
                             "listing and its totals cover the first 520 found in directory order; --whole "
                             "lists them all"});
}

TEST_F(ScanTest, SpecMatchingNothingLeavesTableEmpty) {
  pc.addFile("C:\\WORK\\A.TXT", 1);
  scan("*.XYZ");
  EXPECT_EQ(run.scan.fileCount, 0);
  EXPECT_EQ(run.scan.totalFileBytes, 0);
}

}  // namespace
}  // namespace dirka
