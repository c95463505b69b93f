/*
 * Checks the closing summary of a directory listing in its two forms: the coloured lines on the
 * text screen and the plain lines of a report. The fixture sets up a run with a simulated drive,
 * and the tests change its settings, scan counts or byte totals before drawing. `figures` reads
 * the drive and computes the numbers that both forms show. Screen tests first place the cursor,
 * often through `closeListingOnRow`, because the summary starts where the listing stopped; they
 * then read back text, attributes and the speaker log. Table tests call `freshRun` for each row,
 * so that screen contents and sounds do not carry over.
 */
#include "summary/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_sequence.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "output/report_output.h"
#include "output/screen_output.h"
#include "screen/screen_lines.h"
#include "screen/text_screen.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// One complete alarm as the speaker log records it; `alarmCount` divides the log into copies of
// this sequence.
const std::vector<SoundEvent> AlarmTones = {
    {SoundEvent::ToneOff, 0},  {SoundEvent::ToneOn, 660}, {SoundEvent::Delay, 10},
    {SoundEvent::ToneOn, 880}, {SoundEvent::Delay, 15},   {SoundEvent::ToneOff, 0},
};

// One blank and 78 line characters make 79 columns, so comparisons with a full 80-column row add a
// blank at the end.
const std::string Rule = " " + std::string(78, static_cast<char>(196));

// The cluster size must be a multiple of 512, as the division drops any remainder. Free and
// available clusters are set alike, so tests using this drive cannot tell which of the two is
// read.
DiskFreeSpace diskOf(int64_t clusterBytes, int64_t availableClusters, int64_t totalClusters) {
  DiskFreeSpace figures;
  figures.sectorsPerCluster = clusterBytes / 512;
  figures.bytesPerSector = 512;
  figures.availableClusters = availableClusters;
  figures.freeClusters = availableClusters;
  figures.totalClusters = totalClusters;
  return figures;
}

std::string spaces(size_t n) { return std::string(n, ' '); }

class SummaryTest : public PcTest {
protected:
  // These defaults keep the screen quiet unless a test changes them: a tenth of the disk is free,
  // which counts as 9 percent and is not below 5, and an offset of 0 draws no bar.
  void SetUp() override {
    PcTest::SetUp();
    WorkingSettingsRecord& s = run.settings;
    s.displayFormat = DisplayFormat::OnePerLine;
    s.sortKey = SortKey::Name;
    s.forwardOrder = true;
    s.alarmSound = true;
    s.wasteThreshold = 50;
    s.freeThreshold = 5;
    s.includeDirectories = true;
    s.summaryColourOffset = 0;
    run.path.displayPath = "C:\\WORK\\*.*";
    run.path.fileSpec = "*.*";
    run.path.targetDirectory = "C:\\WORK";
    // 2,048,000 bytes free of 20,480,000.
    pc.addDrive('C', diskOf(2048, 1000, 10000));
  }

  /// The summary's figures of the run; the free and total bytes as the drive reports them now.
  SummaryFigures figures() {
    const DiskFigures drive = readDiskFigures();
    run.disk.freeBytes = drive.freeBytes;
    run.disk.totalBytes = drive.totalBytes;
    return summaryFigures(run.scan, run.disk, run.path.fileSpec, run.settings);
  }
  /// The screen form of the run's summary; `shown` keeps the figures it showed.
  void showScreenSummary() {
    shown = figures();
    ScreenOutput out(screenFactsOf(run));
    out.summary(shown, summaryFactsOf(run));
  }
  SummaryFigures shown;

  /// The rule that a listing which drew entries leaves above the cursor.
  void closeListingOnRow(int y) {
    // The summary expects the cursor on the row below the rule: with the rule on row 9 its two
    // lines fill rows 10 and 11, and the cursor ends on row 12.
    pc.console.moveCursor(1, y);
    writeScreenRule();
    endScreenLine();
  }

  /// The scan's counts: entries of both kinds, and the directories among them.
  void setEntries(int files, int directories) {
    // The scan's file count includes directories, so 2 files and 3 directories are stored as 5 and
    // 3. Giving the files alone would make the summary subtract the directories from too small a
    // number.
    run.scan.fileCount = files + directories;
    run.scan.dirCount = directories;
  }

  // Columns and rows count from 1, as on the screen, while the string index counts from 0.
  std::string textAt(int x, int y, size_t length) const {
    return row(y).substr(static_cast<size_t>(x - 1), length);
  }

  /// How many complete two-tone alarms the speaker log holds; -1 when it holds anything else.
  int alarmCount() const {
    const std::vector<SoundEvent>& sounds = pc.console.sounds;
    // A log that is not a whole number of alarms is rejected before its events are compared. An
    // empty log passes and gives 0.
    if (sounds.size() % AlarmTones.size() != 0) return -1;
    for (size_t i = 0; i < sounds.size(); ++i) {
      if (sounds[i] != AlarmTones[i % AlarmTones.size()]) return -1;
    }
    return static_cast<int>(sounds.size() / AlarmTones.size());
  }

  /// A fresh PC and run state for the next row of a table.
  void freshRun() {
    // Assigning a new PC empties the speaker log, without which the alarms of earlier rows would
    // add up. `SetUp` is virtual, so a derived fixture would have its own version run here.
    pc = MemoryPc();
    SetUp();
  }

  // Failed opening or closing is recorded without stopping the test. The text is read only after
  // the close, and the figures are computed anew for each report.
  std::string printReport(const std::string& name = "R.TXT") {
    EXPECT_EQ(run.report.open(name), Status());
    ReportOutput out(run.report);
    out.summary(figures(), summaryFactsOf(run));
    EXPECT_EQ(run.report.close(false), Status());
    return pc.reports[name];
  }
};

// The function pointer lets one table cover three percentages that differ in what they add before
// cutting: 1 for used, nothing for free and one half for efficiency.
struct PercentRow {
  const char* name;
  int64_t (*percent)(ByteTotal, ByteTotal);
  ByteTotal part;
  ByteTotal whole;
  int64_t expected;
};

// The cast comes before the shift so that the arithmetic is done in `ByteTotal`. The largest table
// value, 3200 times this, needs 74 bits.
constexpr ByteTotal TwoTo62 = static_cast<ByteTotal>(1) << 62;

TEST(SummaryPercentages, CutTheirWholeNumbersAsTheTruncatedArithmeticDoes) {
  // Fractions such as 1/10 and 7/100 have no finite binary form, so the cut arithmetic can land
  // just under a whole number: 7 of 100 should give 7 + 1 = 8 but gives 7. 1/8 is exact, and 12.5
  // + 0.5 reaches 13. A whole of zero gives 0 and is not divided by.
  const PercentRow rows[] = {
      {"used half", usedPercent, 1024, 2048, 51},
      {"used 7 of 100 is one less than exact 8", usedPercent, 7, 100, 7},
      {"used 3 of 40", usedPercent, 3, 40, 8},
      {"used all", usedPercent, 4096, 4096, 101},
      {"used with nothing allocated", usedPercent, 10, 0, 0},
      {"free a quarter", freePercent, 1, 4, 25},
      {"free a tenth is one less than exact 10", freePercent, 1, 10, 9},
      {"free 5 of 100", freePercent, 5, 100, 4},
      {"free of an invalid drive", freePercent, -1, -1, 101},
      {"efficiency a half", storageEfficiency, 1, 2, 50},
      {"efficiency an eighth rounds up exactly", storageEfficiency, 1, 8, 13},
      {"efficiency 1 of 200 is one less than exact 1", storageEfficiency, 1, 200, 0},
      // Totals past 64 bits (two or more files near 2^62 bytes) keep the same rules.
      {"used all of two 2^62-byte files", usedPercent, 2 * TwoTo62, 2 * TwoTo62, 101},
      {"used 7 of 100 past 64 bits", usedPercent, 7 * (TwoTo62 / 4), 100 * (TwoTo62 / 4), 7},
      {"efficiency of three quarters past 64 bits", storageEfficiency, 3 * TwoTo62, 4 * TwoTo62, 75},
      {"efficiency 1 of 200 past 64 bits", storageEfficiency, 16 * TwoTo62, 3200 * TwoTo62, 0},
      {"efficiency of a 2^63 - 1 byte file in 4 KiB clusters", storageEfficiency, (2 * TwoTo62) - 1,
       2 * TwoTo62, 100},
  };
  for (const PercentRow& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.percent(r.part, r.whole), r.expected);
  }
}

// Cluster 2048 and files of 0, 1, 2048 and 2049 bytes: 0 + 2048 + 2048 + 4096 = 8192 allocated for
// 4098 used. Used percent 4098 / 8192 x 100 + 1 = 51.02 -> 51, so 49 percent is waste; the
// efficiency 50.02 + 0.5 -> 50; the waste 8192 - 4098 = 4094.
class HandComputedSummaryTest : public SummaryTest {
protected:
  void SetUp() override {
    SummaryTest::SetUp();
    run.disk.clusterSize = 2048;
    // Sizes on both sides of a cluster boundary: one byte takes a full cluster, 2048 fits exactly
    // and 2049 needs a second one. An empty file takes none.
    for (const int64_t size : {0, 1, 2048, 2049}) {
      run.scan.totalFileBytes += size;
      run.scan.allocatedBytes += allocationOf(size, run.disk.clusterSize);
    }
    setEntries(4, 0);
    // The drive's 20,480,000 bytes less the 2,048,000 free.
    run.disk.usedDiskBytes = 18432000;
  }
};

TEST_F(HandComputedSummaryTest, TotalsFromTheClusterRounding) {
  EXPECT_EQ(run.scan.totalFileBytes, 4098);
  EXPECT_EQ(run.scan.allocatedBytes, 8192);
}

TEST_F(HandComputedSummaryTest, ScreenFormShowsFiguresLabelsPathAndCount) {
  closeListingOnRow(9);
  showScreenSummary();

  // Figures are right-aligned in 11 columns, here 8 to 18 on the left and 62 to 72 on the right,
  // with the labels outside them.
  EXPECT_EQ(textAt(2, 10, 17), "Total" + spaces(7) + "8,192");
  EXPECT_EQ(textAt(62, 10, 18), " 18,432,000   Used");
  // The path text is the path with two blanks on each side: 11 + 4 = 15 characters, centred from
  // column 33.
  EXPECT_EQ(textAt(33, 10, 15), "  C:\\WORK\\*.*  ");
  EXPECT_EQ(textAt(2, 11, 17), "Waste" + spaces(7) + "4,094");
  EXPECT_EQ(textAt(37, 11, 7), "4 Files");  // 15 + 1 digit is even
  EXPECT_EQ(textAt(62, 11, 18), "  2,048,000   Free");
  EXPECT_EQ(row(9), Rule + " ");

  EXPECT_EQ(attributeAt(2, 10), 0x07);
  EXPECT_EQ(attributeAt(33, 10), 0x0C);  // the path in light red on black
  EXPECT_EQ(attributeAt(18, 11), 0x07);  // 49 percent waste is within the threshold of 50
  EXPECT_EQ(alarmCount(), 0);

  EXPECT_EQ(pc.console.cursorColumn(), 1);
  EXPECT_EQ(pc.console.cursorRow(), 12);
  EXPECT_EQ(pc.console.attribute(), 0x07);
  EXPECT_EQ(shown.wasteBytes, 4094);
}

TEST_F(HandComputedSummaryTest, ReportFormShowsTheEfficiency) {
  const std::string expected =
      "\r\n"
      " Directory is  C:\\WORK\r\n"
      " FileSpec  is  (*.*)\r\n"
      " Bytes used in     4    Files " +
      spaces(10) +
      "4,098\r\n"
      " Bytes allocated in  Clusters " +
      spaces(10) +
      "8,192\r\n"
      " Efficiency of Storage is    " +
      spaces(13) +
      "50%\r\n"
      "\r\n"
      " Files sorted by Name\r\n"
      "\r\n"
      "\r\n";
  // Here the second figure is the efficiency, rounded to the nearest percent; the screen form
  // shows the wasted bytes in its place.
  EXPECT_EQ(printReport(), expected);
}

struct CountTextRow {
  const char* name;
  int files;
  int directories;
  const char* displayPath;
  const char* fileSpec;
  const char* expected;
  // Screen column of the first digit, counted from 1.
  int column;
  const char* specAfter;
  int alarms;  // the nothing-found alarm
};

TEST_F(SummaryTest, CountTextWordFollowsTheParityOfPathAndDigits) {
  // For files, one or two blanks before the word give the text an odd or even length to match the
  // path text, so both centre alike. Path text 15 with 12 files gives "12  Files", 9 characters;
  // path text 14 gives "12 Files", 8. "File" is a letter shorter than "Files", so its blanks
  // follow the opposite parity. Directories alone are counted as <Dir> only under a spec ending in
  // "*.", and "DOC*." is then shown as "*.".
  const CountTextRow rows[] = {
      {"12 files, path text 15, odd", 12, 0, "C:\\WORK\\*.*", "*.*", "12  Files", 36, "*.*", 0},
      {"12 files, path text 14, even", 12, 0, "C:\\WORK\\*.", "*.*", "12 Files", 37, "*.*", 0},
      {"one file, path text 15, even", 1, 0, "C:\\WORK\\*.*", "*.*", "1  File", 37, "*.*", 0},
      {"one file, path text 14, odd", 1, 0, "C:\\WORK\\*.", "*.*", "1 File", 38, "*.*", 0},
      {"100 files, three digits", 100, 0, "C:\\WORK\\*.*", "*.*", "100 Files", 36, "*.*", 0},
      {"directories only, odd", 0, 3, "C:\\WORK\\*.", "*.", "3 <Dir>", 37, "*.", 0},
      {"directories only, even", 0, 3, "C:\\WORK\\*.*", "*.", "3  <Dir>", 37, "*.", 0},
      {"directories under a pattern spec", 0, 3, "C:\\WORK\\*.", "DOC*.", "3 <Dir>", 37, "*.", 0},
      {"directories with files", 2, 3, "C:\\WORK\\*.*", "*.", "2 Files", 37, "*.", 0},
      {"directories and another spec", 0, 3, "C:\\WORK\\*.*", "*.*", "0 Files", 37, "*.*", 1},
  };
  for (const CountTextRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    setEntries(r.files, r.directories);
    run.path.displayPath = r.displayPath;
    run.path.fileSpec = r.fileSpec;
    closeListingOnRow(9);
    showScreenSummary();
    const std::string text = r.expected;
    // One cell more on each side is compared, so an extra digit or a shifted text cannot pass
    // unnoticed.
    EXPECT_EQ(textAt(r.column - 1, 11, text.size() + 2), " " + text + " ");
    EXPECT_EQ(shown.fileSpec, r.specAfter);
    EXPECT_EQ(shown.files, r.files);
    EXPECT_EQ(alarmCount(), r.alarms);
  }
}

TEST_F(SummaryTest, DirectoriesAreCountedOnlyWhenTheyAreIncluded) {
  // With directories left out, the three that were found do not turn the text into "<Dir>"; it
  // counts the files, of which there are none.
  run.settings.includeDirectories = false;
  setEntries(0, 3);
  run.path.fileSpec = "*.";
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(textAt(37, 11, 7), "0 Files");
  EXPECT_EQ(alarmCount(), 0);  // the spec "*." never sounds the nothing-found alarm
}

TEST_F(SummaryTest, NoEntriesDrawTheRuleFirstAndSoundTheNothingFoundAlarm) {
  setEntries(0, 0);
  // No listing has drawn a rule, so the summary draws one on the cursor's row 5 and its two lines
  // move down to rows 6 and 7.
  pc.console.moveCursor(1, 5);
  showScreenSummary();
  EXPECT_EQ(row(5), Rule + " ");
  EXPECT_EQ(textAt(2, 6, 5), "Total");
  EXPECT_EQ(textAt(37, 7, 7), "0 Files");  // 15 + 1 is even
  EXPECT_EQ(alarmCount(), 1);
  EXPECT_EQ(pc.console.cursorRow(), 8);
}

TEST_F(SummaryTest, NothingFoundIsSilentWhenTheAlarmIsOff) {
  run.settings.alarmSound = false;
  // A tenth free counts as 9 percent, well below 50, so two alarms would be due here: low space
  // and nothing found.
  run.settings.freeThreshold = 50;
  setEntries(0, 0);
  pc.console.moveCursor(1, 5);
  showScreenSummary();
  EXPECT_EQ(attributeAt(72, 7), 0x87);  // the figure still blinks
  EXPECT_TRUE(pc.console.sounds.empty());
}

struct ThresholdRow {
  const char* name;
  int64_t total;
  int64_t allocated;
  int16_t wasteThreshold;
  bool blinks;
};

TEST_F(SummaryTest, WasteFigureBlinksAndAlarmsPastItsThreshold) {
  // Waste is 100 less the used percentage and must exceed the threshold, not just reach it. Half
  // used counts as 51, so 49 is waste. Full clusters count as 101 and give -1, which stays under
  // even a threshold of 0. With nothing allocated the used percentage is 0, yet that does not
  // count as 100 percent waste.
  const ThresholdRow rows[] = {
      {"49 percent waste, threshold 50", 1024, 2048, 50, false},
      {"49 percent waste, threshold 48", 1024, 2048, 48, true},
      {"49 percent waste, threshold 49", 1024, 2048, 49, false},
      {"whole clusters give -1 percent", 4096, 4096, 0, false},
      {"nothing allocated gives no alarm", 0, 0, 0, false},
  };
  for (const ThresholdRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    setEntries(3, 0);
    run.scan.totalFileBytes = r.total;
    run.scan.allocatedBytes = r.allocated;
    run.settings.wasteThreshold = r.wasteThreshold;
    closeListingOnRow(9);
    showScreenSummary();
    const uint8_t expected = r.blinks ? 0x87 : 0x07;
    // The blink covers the full 11-column field, including the blanks ahead of the digits.
    for (int x = 8; x <= 18; ++x) EXPECT_EQ(attributeAt(x, 11), expected) << "column " << x;
    EXPECT_EQ(attributeAt(2, 11), 0x07);  // the label never blinks
    EXPECT_EQ(alarmCount(), r.blinks ? 1 : 0);
  }
}

struct FreeRow {
  const char* name;
  int64_t available;
  int16_t freeThreshold;
  bool blinks;
};

TEST_F(SummaryTest, FreeFigureBlinksAndAlarmsBelowItsThreshold) {
  // The free percentage must be below the threshold; equality is quiet. 1000 of 10000 clusters
  // count as 9, so a threshold of 10 is already crossed, while 2500 give exactly 25.
  const FreeRow rows[] = {
      {"exactly a tenth free counts as 9, threshold 10", 1000, 10, true},
      {"exactly a tenth free, threshold 9", 1000, 9, false},
      {"a quarter free, threshold 25", 2500, 25, false},
      {"a quarter free, threshold 26", 2500, 26, true},
  };
  for (const FreeRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    // This replaces the drive that `freshRun` has just added, so it has to come after that call.
    pc.addDrive('C', diskOf(2048, r.available, 10000));
    setEntries(3, 0);
    run.settings.freeThreshold = r.freeThreshold;
    closeListingOnRow(9);
    showScreenSummary();
    const uint8_t expected = r.blinks ? 0x87 : 0x07;
    for (int x = 62; x <= 72; ++x) EXPECT_EQ(attributeAt(x, 11), expected) << "column " << x;
    EXPECT_EQ(attributeAt(76, 11), 0x07);
    EXPECT_EQ(alarmCount(), r.blinks ? 1 : 0);
  }
}

TEST_F(SummaryTest, WasteFreeAndNothingFoundAlarmsSoundInTurn) {
  run.settings.wasteThreshold = 0;
  run.settings.freeThreshold = 50;
  setEntries(0, 0);
  // 1 of 2048 bytes counts as 1 percent used and so 99 percent waste, past the threshold of 0. The
  // 9 percent free and the empty scan cause the other two alarms.
  run.scan.totalFileBytes = 1;
  run.scan.allocatedBytes = 2048;
  pc.console.moveCursor(1, 5);
  showScreenSummary();
  EXPECT_EQ(alarmCount(), 3);
}

TEST_F(SummaryTest, InvalidDriveShowsMinusOneAndNoFreeAlarm) {
  pc.addDrive('C', Status(DosError::InvalidDrive));
  // Every percentage from 0 to 100 is below 101, so a valid drive would alarm here. An invalid one
  // has -1 for both free and total, which works out as 101 and is not below the threshold.
  run.settings.freeThreshold = 101;
  setEntries(3, 0);
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(textAt(62, 11, 11), spaces(9) + "-1");
  EXPECT_EQ(attributeAt(72, 11), 0x07);
  EXPECT_EQ(alarmCount(), 0);
}

TEST_F(SummaryTest, SummaryOnTheLastRowScrollsWithTheRule) {
  run.settings.summaryColourOffset = 3;
  run.path.displayPath = "C:\\SOME\\LONGER\\DIRECTORY\\ABC*.*";  // 31 characters, path text 35
  setEntries(0, 0);
  // Starting on the last row, the rule and the two summary lines each end with a scroll. They come
  // to rest on rows 22, 23 and 24, with the cursor on row 25 again.
  pc.console.moveCursor(1, 25);
  showScreenSummary();
  EXPECT_EQ(pc.console.scrolledOff.size(), 3u);
  EXPECT_EQ(row(22).substr(0, 22), Rule.substr(0, 22));
  // The path has to follow the rule upwards: its row is counted back from where the cursor ends,
  // not from where the summary began.
  EXPECT_EQ(textAt(23, 22, 35), "  " + run.path.displayPath + "  ");  // on the rule's row
  EXPECT_EQ(attributeAt(23, 22), 0x0C);
  EXPECT_EQ(textAt(2, 23, 5), "Total");
  EXPECT_EQ(textAt(2, 24, 5), "Waste");
  // 0x47 is the grey foreground 7 on background 4; the rule's row above keeps its plain 0x07.
  EXPECT_EQ(attributeAt(2, 23), 0x47);  // the bar lies behind rows A and B
  EXPECT_EQ(attributeAt(2, 24), 0x47);
  EXPECT_EQ(attributeAt(40, 22), 0x0C);
  EXPECT_EQ(attributeAt(2, 22), 0x07);
  EXPECT_EQ(pc.console.cursorRow(), 25);
  EXPECT_EQ(pc.console.cursorColumn(), 1);
}

struct PathPlaceRow {
  const char* name;
  const char* displayPath;
  int column;
  int rowOffset;  // rows above the row below the summary
};

TEST_F(SummaryTest, PathTextStandsOnRowAOrOnTheRuleRowWhenLong) {
  // Up to 34 characters stay between the figures on the first summary row; from 35 the text moves
  // up onto the rule. Both are centred in 80 columns: (80 - 34) / 2 leaves 23 cells before column
  // 24.
  const PathPlaceRow rows[] = {
      {"path text 34 on row A", "C:\\SOME\\LONGER\\DIRECTORY\\AB*.*", 24, 2},
      {"path text 35 on the rule's row", "C:\\SOME\\LONGER\\DIRECTORY\\ABC*.*", 23, 3},
  };
  for (const PathPlaceRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    run.settings.summaryColourOffset = 3;
    run.path.displayPath = r.displayPath;
    setEntries(3, 0);
    closeListingOnRow(9);
    showScreenSummary();
    // The cursor ends on row 12, so an offset of 2 is row 10 and an offset of 3 is the rule's row
    // 9.
    const int y = 12 - r.rowOffset;
    const std::string pathText = "  " + run.path.displayPath + "  ";
    EXPECT_EQ(textAt(r.column, y, pathText.size()), pathText);
    for (size_t i = 0; i < pathText.size(); ++i) {
      // The path keeps light red on black in each cell, its outer blanks included, even where the
      // bar lies around it.
      EXPECT_EQ(attributeAt(r.column + static_cast<int>(i), y), 0x0C) << "cell " << i;
    }
  }
}

TEST_F(SummaryTest, LongPathLosesItsEnd) {
  run.path.displayPath = "C:\\" + std::string(61, 'A');  // 64 characters
  setEntries(3, 0);
  closeListingOnRow(9);
  showScreenSummary();
  // The text is limited to 64 characters, from column 9 to 72. The two leading blanks count, so 62
  // characters of the path remain and the trailing blanks go.
  EXPECT_EQ(textAt(9, 9, 64), "  " + run.path.displayPath.substr(0, 62));
}

// `bar` is the background colour expected in the end, after any switch to the directory colour.
struct BarRow {
  const char* name;
  uint8_t foreground;
  uint8_t background;
  int16_t offset;
  uint8_t directoryColour;
  uint8_t bar;
};

TEST_F(SummaryTest, BarRecoloursTheBackgroundOfRowsAAndB) {
  // The last two rows cover the cases where the bar would vanish into the background or hide the
  // text; the result then comes from the directory colour and no longer from the offset.
  const BarRow rows[] = {
      {"grey on black, offset 3", 7, 0, 3, 8, 4},
      {"yellow on blue, offset 3", 14, 1, 3, 8, 5},
      {"bar equal to the background takes the directory colour", 7, 0, 7, 8, 1},
      {"bar equal to the foreground takes the directory colour", 6, 0, 8, 11, 2},
  };
  for (const BarRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    run.colours.foreground = r.foreground;
    run.colours.background = r.background;
    run.colours.directoryColour = r.directoryColour;
    run.settings.summaryColourOffset = r.offset;
    run.settings.wasteThreshold = 0;
    setEntries(3, 0);
    run.scan.totalFileBytes = 1;
    run.scan.allocatedBytes = 2048;
    closeListingOnRow(9);
    showScreenSummary();
    // An attribute byte has the foreground in its low four bits, the background in the next three
    // and the blink in the top one. Yellow 14 on bar 5 gives 14 + 80 = 0x5E, and 0xDE when
    // blinking.
    const uint8_t plain = static_cast<uint8_t>(r.foreground + 16 * r.bar);
    EXPECT_EQ(attributeAt(2, 10), plain);
    EXPECT_EQ(attributeAt(79, 10), plain);
    EXPECT_EQ(attributeAt(76, 11), plain);
    EXPECT_EQ(attributeAt(8, 11), plain | 0x80);  // the blinking waste figure keeps its blink
    // The bar runs from column 2 to 79; the outermost cells keep the attribute they had.
    EXPECT_EQ(attributeAt(1, 10), 0x07);
    EXPECT_EQ(attributeAt(80, 11), 0x07);
  }
}

TEST_F(SummaryTest, NoBarWithOffsetZeroButFiguresStillBlink) {
  // A threshold of 0 with 99 percent waste makes the figure blink, which shows that the blink does
  // not depend on a bar being drawn.
  run.settings.wasteThreshold = 0;
  setEntries(3, 0);
  run.scan.totalFileBytes = 1;
  run.scan.allocatedBytes = 2048;
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(attributeAt(2, 10), 0x07);
  EXPECT_EQ(attributeAt(76, 11), 0x07);
  EXPECT_EQ(attributeAt(8, 11), 0x87);
}

TEST_F(SummaryTest, MonochromeBarIsReverseVideo) {
  // Without a colour adapter the offset only switches the bar on; its colour is fixed as black on
  // grey, 0x70.
  run.screen.colourAdapter = false;
  run.settings.summaryColourOffset = 3;
  run.settings.wasteThreshold = 0;
  setEntries(3, 0);
  run.scan.totalFileBytes = 1;
  run.scan.allocatedBytes = 2048;
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(attributeAt(2, 10), 0x70);
  EXPECT_EQ(attributeAt(79, 11), 0x70);
  EXPECT_EQ(attributeAt(8, 11), 0xF0);   // blink bit unchanged
  EXPECT_EQ(attributeAt(33, 10), 0x0C);  // the path keeps its own colours
}

struct SortLabelRow {
  const char* name;
  int16_t format;
  SortKey sortKey;
  int labelColumn;  // 0 when no label is shown
};

TEST_F(SummaryTest, SortLabelOnTheRuleRowInReversedColours) {
  // Layouts 3 and 5 put the four-character label in columns 75 to 78, one column further in than
  // layouts 1 and 2. Formats above 5 list no entries, so there is no label.
  const SortLabelRow rows[] = {
      {"layout 3, name", 3, SortKey::Name, 75}, {"layout 5, time", 5, SortKey::Time, 75},
      {"layout 1, size", 1, SortKey::Size, 76}, {"layout 2, date", 2, SortKey::Date, 76},
      {"summary only", 6, SortKey::Name, 0},
  };
  // Indexed by the key's code, which starts at 1; the empty first entry only fills index 0.
  const char* const shortLabels[] = {"", "na", "sz", "dt", "ex", "no", "at", "tm"};
  for (const SortLabelRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    run.settings.showSortType = true;
    run.settings.displayFormat = DisplayFormat{r.format};
    run.settings.sortKey = r.sortKey;
    setEntries(3, 0);
    if (r.format > 5) {
      pc.console.moveCursor(1, 9);  // summary only: the summary draws the rule itself
    } else {
      closeListingOnRow(9);
    }
    showScreenSummary();
    if (r.labelColumn == 0) {
      EXPECT_EQ(row(9), Rule + " ");
      continue;
    }
    const std::string label = std::string(" ") + shortLabels[codeOf(r.sortKey)] + " ";
    EXPECT_EQ(textAt(r.labelColumn, 9, 4), label);
    // 0x70 is the screen's 0x07 with foreground and background exchanged, and it covers the blanks
    // around the letters too.
    for (int x = r.labelColumn; x < r.labelColumn + 4; ++x) EXPECT_EQ(attributeAt(x, 9), 0x70);
  }
}

TEST_F(SummaryTest, NarrowLayoutsMoveFiguresInAndCutTheRule) {
  // In this layout the block is narrower by one column on each side, so labels, figures and bar
  // all move in together.
  run.settings.displayFormat = DisplayFormat::ThreeColumns;
  run.settings.summaryColourOffset = 3;
  setEntries(3, 0);
  run.scan.allocatedBytes = 8192;
  run.disk.usedDiskBytes = 18432000;
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(textAt(1, 9, 3), std::string(" ") + " " + static_cast<char>(196));
  EXPECT_EQ(textAt(78, 9, 3), std::string(1, static_cast<char>(196)) + "  ");
  // The rule's end cells are blanked and set to black on black, which shortens the line to columns
  // 3 to 78.
  EXPECT_EQ(attributeAt(2, 9), 0x00);
  EXPECT_EQ(attributeAt(79, 9), 0x00);
  EXPECT_EQ(textAt(3, 10, 17), "Total" + spaces(7) + "8,192");
  EXPECT_EQ(textAt(61, 10, 18), " 18,432,000   Used");
  EXPECT_EQ(textAt(3, 11, 5), "Waste");
  EXPECT_EQ(textAt(75, 11, 4), "Free");
  EXPECT_EQ(attributeAt(2, 10), 0x07);  // the bar spans columns 3 to 78
  EXPECT_EQ(attributeAt(3, 10), 0x47);
  EXPECT_EQ(attributeAt(78, 11), 0x47);
  EXPECT_EQ(attributeAt(79, 11), 0x07);
}

struct ReportRow {
  const char* name;
  int16_t format;
  bool forward;
  int files;
  int64_t total;
  int64_t allocated;
  std::string expected;
};

TEST_F(SummaryTest, ReportFormLines) {
  const std::string head = "\r\n Directory is  C:\\WORK\r\n FileSpec  is  (*.*)\r\n";
  const std::string figures = " Bytes used in    12    Files " + spaces(6) + "1,234,567\r\n" +
                              " Bytes allocated in  Clusters " + spaces(6) + "1,300,480\r\n";
  // 1234567 / 1300480 x 100 + 0.5 = 95.43 -> 95
  const std::string efficiency = " Efficiency of Storage is    " + spaces(13) + "95%\r\n\r\n";
  // Three things vary between rows: the sort line is left out for summary-only formats, the
  // efficiency line when nothing is allocated, and layout 3 indents each line of text by two
  // blanks instead of one.
  const ReportRow rows[] = {
      {"layout 1 forward", 1, true, 12, 1234567, 1300480,
       head + figures + efficiency + " Files sorted by Name\r\n\r\n\r\n"},
      {"layout 1 reverse", 1, false, 12, 1234567, 1300480,
       head + figures + efficiency + " Files sorted by reverse Name\r\n\r\n\r\n"},
      {"summary only (6)", 6, true, 12, 1234567, 1300480, head + figures + efficiency},
      {"summary only (10)", 10, true, 12, 1234567, 1300480, head + figures + efficiency},
      {"no files", 1, true, 0, 0, 0,
       head + " Bytes used in     0    Files " + spaces(14) + "0\r\n" + " Bytes allocated in  Clusters " +
           spaces(14) + "0\r\n" + " Files sorted by Name\r\n\r\n\r\n"},
      {"layout 3 indents by two", 3, true, 1, 1, 1,
       "\r\n  Directory is  C:\\WORK\r\n  FileSpec  is  (*.*)\r\n  Bytes used in     1    Files " +
           spaces(14) + "1\r\n  Bytes allocated in  Clusters " + spaces(14) + "1\r\n" +
           "  Efficiency of Storage is    " + spaces(12) + "100%\r\n\r\n  Files sorted by Name\r\n\r\n\r\n"},
  };
  for (const ReportRow& r : rows) {
    SCOPED_TRACE(r.name);
    freshRun();
    run.settings.displayFormat = DisplayFormat{r.format};
    run.settings.forwardOrder = r.forward;
    // With these thresholds the 9 percent free would sound an alarm on the screen for each row, so
    // a silent speaker shows that the report form does not raise it.
    run.settings.wasteThreshold = 0;
    run.settings.freeThreshold = 100;
    setEntries(r.files, 0);
    run.scan.totalFileBytes = r.total;
    run.scan.allocatedBytes = r.allocated;
    EXPECT_EQ(printReport(), r.expected);
    EXPECT_TRUE(pc.console.sounds.empty());  // no alarms on a report
  }
}

TEST_F(SummaryTest, ReportNamesEverySortOrder) {
  // Indexed by the key's code from 1 to 7, so the order of the labels must match the codes.
  const char* const labels[] = {"",          "Name",     "Size",      "Date/time",
                                "Extension", "Physical", "Attribute", "Time"};
  for (int16_t key = 1; key <= 7; ++key) {
    SCOPED_TRACE(labels[key]);
    freshRun();
    run.settings.sortKey = SortKey{key};
    const std::string report = printReport();
    // The line end is part of the search, so a label followed by further text would not match.
    EXPECT_NE(report.find(std::string(" Files sorted by ") + labels[key] + "\r\n"), std::string::npos);
  }
}

// A 2 TB disk and 5 GiB of files: the figures are wider than their fields, and no label or text
// may cover any of their digits.
TEST_F(SummaryTest, WideFiguresAreNeverCoveredByLabels) {
  pc.addDrive('C', diskOf(4096, 100000000, 488281250));  // 409,600,000,000 free of 2,000,000,000,000
  setEntries(12, 0);
  // The difference of the two totals is 65,536 bytes, a normal-width waste figure next to an
  // allocated figure of 13 characters.
  run.scan.totalFileBytes = 5368709120;
  run.scan.allocatedBytes = 5368774656;
  run.disk.usedDiskBytes = 1590400000000;
  closeListingOnRow(9);
  showScreenSummary();

  // A wide figure on the left starts at column 8 as usual and grows to the right, here to column
  // 20.
  EXPECT_EQ(textAt(2, 10, 19), "Total 5,368,774,656");
  EXPECT_EQ(textAt(2, 11, 6), "Waste ");
  EXPECT_EQ(textAt(8, 11, 11), spaces(5) + "65,536");
  // On the right a wide figure grows to the left, and the gap before its label shrinks to one
  // blank. The figure then ends in column 74 instead of 72, and a blank still stands before it.
  EXPECT_EQ(textAt(57, 10, 23), " 1,590,400,000,000 Used");
  EXPECT_EQ(textAt(59, 11, 21), " 409,600,000,000 Free");
  EXPECT_EQ(textAt(33, 10, 15), "  C:\\WORK\\*.*  ");
  EXPECT_EQ(textAt(35, 11, 11), " 12  Files ");
}

TEST_F(SummaryTest, WideAllocationPushesTheMiddleTextRight) {
  setEntries(12, 0);
  run.scan.allocatedBytes = 9223372036854775807;  // 25 characters, columns 8 to 32
  // Equal totals keep the waste at 0, so only the first summary row has a wide figure.
  run.scan.totalFileBytes = run.scan.allocatedBytes;
  run.path.displayPath = "C:\\WORK\\SUB\\*.*";  // path text 19, centred from column 31
  closeListingOnRow(9);
  showScreenSummary();
  EXPECT_EQ(textAt(8, 10, 27), "9,223,372,036,854,775,807  ");
  // Centring would start the text in column 31, but the figure ends in column 32. One blank is
  // kept in column 33 and the text starts in 34.
  EXPECT_EQ(textAt(34, 10, 19), "  C:\\WORK\\SUB\\*.*  ");
  EXPECT_EQ(textAt(8, 11, 11), spaces(10) + "0");
}

TEST_F(SummaryTest, PathWithoutRoomBetweenWideFiguresGoesToTheRuleRow) {
  setEntries(12, 0);
  run.scan.allocatedBytes = 9223372036854775807;
  run.scan.totalFileBytes = run.scan.allocatedBytes;
  run.path.displayPath = "C:\\SOME\\LONGER\\DIRECTORY";  // path text 28: from column 34 it would reach 61
  closeListingOnRow(9);
  showScreenSummary();
  // The used figure's field begins in column 62 and needs a blank before it, so a text ending in
  // 61 does not fit. On the rule the text is centred again: (80 - 28) / 2 leaves 26 cells before
  // column 27.
  EXPECT_EQ(textAt(27, 9, 28), "  " + run.path.displayPath + "  ");
  EXPECT_EQ(textAt(8, 10, 25), "9,223,372,036,854,775,807");
  // The first summary row stays blank between the figures, so the path is moved and not shown
  // twice.
  EXPECT_EQ(textAt(33, 10, 29), spaces(29));
}

TEST(GroupedNumbers, GroupDigitsOfAnyLength) {
  // The second argument is a minimum width: shorter results are filled with blanks on the left and
  // longer ones are never cut. The sign of -1 counts towards the width and gets no comma after it.
  EXPECT_EQ(formatGroupedNumber("1590400000000", 11), "1,590,400,000,000");
  EXPECT_EQ(formatGroupedNumber("9223372036854775807", 0), "9,223,372,036,854,775,807");
  EXPECT_EQ(formatGroupedNumber("-1", 11), spaces(9) + "-1");
}

}  // namespace
}  // namespace dirka

namespace dirka {
namespace {

// The directory and the spec come from what the user typed; a report sent to the terminal must not
// carry their control bytes.
TEST_F(SummaryTest, ReportShowsControlBytesOfTypedTextAsQuestionMarks) {
  // Each control byte becomes one question mark. The printable rest of the escape sequence,
  // "[31M", stays, since without the byte 0x1B a terminal treats it as ordinary text.
  run.path.targetDirectory = "C:\\WE\x01IRD";
  run.path.fileSpec = "*\x1b[31M.*";
  setEntries(1, 0);
  const std::string report = printReport();
  EXPECT_NE(report.find(" Directory is  C:\\WE?IRD\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find(" FileSpec  is  (*?[31M.*)\r\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace dirka
