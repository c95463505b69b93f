// The run from start to end: the automatic layout, the move to the target directory and back, and
// the errors met on the way.

#include "app/run_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/error_report.h"
#include "app/run_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "screen/text_screen.h"
#include "summary/summary.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// Report and screen texts pass through this before they are searched, because the settings decide
// in which case names are shown.
std::string upperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCaseChar(c);
  return result;
}

// The layout score worked in the program's 40-bit floating point: the quotient and then the product
// cut to 40 significant bits toward zero, an added half exact, the whole part toward zero.
int64_t fortyBitScale(int64_t n, int64_t d, int64_t multiplier, int64_t addHalves) {
  using Wide = unsigned __int128;
  // Counts the bits up to the highest one set, so 0 has length 0 and 5 has length 3.
  auto bitLength = [](Wide v) {
    int bits = 0;
    for (; v != 0; v >>= 1) ++bits;
    return bits;
  };
  // A zero numerator leaves early: its quotient would stay 0 at every shift, and the search for 40
  // bits would never end. The added halves are cut to whole units, so 1 gives 0 and 2 gives 1.
  if (n == 0) return addHalves / 2;
  // q = Q / 2^e with 2^39 <= Q < 2^40.
  int e = 0;
  while (bitLength((static_cast<Wide>(n) << e) / static_cast<Wide>(d)) < 40) ++e;
  // Each step of e adds one bit at most, so the loop stops at exactly 40 bits, provided n/d starts
  // below 2^40. For 19/20 that is e = 40 and a quotient of 1044536046387, cut down from
  // 1044536046387.2.
  const Wide quotient = (static_cast<Wide>(n) << e) / static_cast<Wide>(d);
  Wide product = quotient * static_cast<Wide>(multiplier);
  const int excess = bitLength(product) - 40;
  // Shifting right and back clears the bits below the top 40 but keeps the product on the 2^e
  // scale. For 19/20 * 20 the product is 20890720927740, 45 bits long, so its low 5 bits go; it
  // was already 4 short of 19 * 2^40.
  if (excess > 0) product = (product >> excess) << excess;
  // floor(product / 2^e + addHalves / 2)
  const Wide sum = 2 * product + (static_cast<Wide>(addHalves) << e);
  // Doubling the product keeps an added half an integer, and the shift by e + 1 takes out both the
  // scale and the doubling. In the 19/20 example the value is just under 19, so 18 comes back.
  return static_cast<int64_t>(sum >> (e + 1));
}

// The score is entries / lines * 20 with both steps truncated. 41 on 20 lines is 2.05, which has
// no exact binary form, so the product falls just short of 41 and gives 40; 20 on 20 is exactly 1
// and keeps its 20.
TEST(AutoLayoutScoreTest, Examples) {
  struct Case {
    int fileCount;
    int score;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {19, 18}, {20, 20}, {41, 40}, {61, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileCount) + " entries on 20 lines");
    EXPECT_EQ(autoLayoutScore(c.fileCount, 20), c.score);
  }
}

TEST(AutoLayoutScoreTest, AgreesWithFortyBitArithmeticForEveryCountAndPageLength) {
  // Page lengths start at 1 because the count is divided by them. The counts end at 520, the size
  // of the entry table.
  for (int lastRow = 1; lastRow <= 72; ++lastRow) {
    for (int count = 0; count <= 520; ++count) {
      ASSERT_EQ(autoLayoutScore(count, lastRow), fortyBitScale(count, lastRow, 20, 0))
          << count << " entries on " << lastRow << " lines";
    }
  }
}

TEST(AutoLayoutScoreTest, EntryCountsPerLayoutForCommonScreens) {
  struct Range {
    int first, last;
  };
  struct Case {
    int screenRows;
    Range one, two, three, five;
  };
  const Case cases[] = {
      {25, {0, 19}, {20, 41}, {42, 61}, {62, 520}},
      {43, {0, 36}, {37, 77}, {78, 115}, {116, 520}},
      {50, {0, 42}, {43, 92}, {93, 137}, {138, 520}},
  };
  for (const Case& c : cases) {
    // A 25-row screen leaves 20 lines for entries, a 43-row one 38. On 20 lines, 41 entries score
    // 40 and still get two columns, while 42 score 41 and get three.
    const int lastRow = c.screenRows - 1 - 4;
    for (int count = 0; count <= 520; ++count) {
      auto within = [count](Range r) { return count >= r.first && count <= r.last; };
      // The ranges adjoin and are tried from the lowest up, so a count past the third can only
      // belong to five columns.
      const DisplayFormat expected = within(c.one)     ? DisplayFormat::OnePerLine
                                     : within(c.two)   ? DisplayFormat::TwoColumns
                                     : within(c.three) ? DisplayFormat::ThreeColumns
                                                       : DisplayFormat::FiveColumns;
      ASSERT_EQ(automaticLayout(autoLayoutScore(count, lastRow)), expected)
          << count << " entries on a " << c.screenRows << "-row screen";
    }
  }
}

TEST(AutomaticLayoutTest, ScoreBoundaries) {
  struct Case {
    int score;
    int16_t format;
  };
  // Both sides of each boundary are tried: up to 18 gives one per line, 19 to 40 two columns, 41
  // to 60 three, 61 to 10000 five. Above 10000 the code stays 4, the automatic layout itself.
  const Case cases[] = {{0, 1},  {18, 1}, {19, 2},    {40, 2},    {41, 3},
                        {60, 3}, {61, 5}, {10000, 5}, {10001, 4}, {32767, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    EXPECT_EQ(automaticLayout(c.score), DisplayFormat{c.format});
  }
}

// With a single line for entries the score is 20 times the count: 500 gives 10000, the last score
// that still picks five columns, and 501 gives 10020.
TEST(AutomaticLayoutTest, ASixRowScreenWithOver500EntriesStaysAutomatic) {
  EXPECT_EQ(automaticLayout(autoLayoutScore(500, 1)), DisplayFormat::FiveColumns);
  EXPECT_EQ(automaticLayout(autoLayoutScore(501, 1)), DisplayFormat::Automatic);
  EXPECT_EQ(automaticLayout(autoLayoutScore(520, 1)), DisplayFormat::Automatic);
}

// A fraction whose reduced denominator is a power of two is exact in binary, so nothing is lost.
// 1/3 is inexact, but 33.33 is far enough from a whole number for the loss not to reach the whole
// part.
TEST(TruncatedScaleTest, ExactQuotientsKeepTheirWholeValue) {
  struct Case {
    int64_t n, d, multiplier, addHalves, result;
  };
  const Case cases[] = {
      {20, 20, 20, 0, 20},  // 1 exactly
      {1, 4, 100, 0, 25},   // power-of-two denominator
      {0, 7, 100, 1, 0},    // nothing plus a half
      {3, 8, 100, 1, 38},   // 37.5 + 0.5
      {1, 3, 100, 0, 33},   // not whole: plain floor
      {3, 3, 100, 0, 100},  // 3/3 reduces to 1/1
      {6, 12, 20, 0, 10},   // 6/12 reduces to 1/2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
    EXPECT_EQ(truncatedScale(c.n, c.d, c.multiplier, c.addHalves), c.result);
  }
}

// When the true result is whole but the quotient is inexact, the truncated product lands just
// below it and the whole part drops by one. 1/5 shows the limit of the rule: the added half moves
// the result to 20.5, so the loss stays in the fraction.
TEST(TruncatedScaleTest, WholeResultsOfInexactQuotientsLoseOne) {
  struct Case {
    int64_t n, d, multiplier, addHalves, result;
  };
  const Case cases[] = {
      {19, 20, 20, 0, 18},  // 19/20 * 20 = 19, 1/20 is not exact in binary
      {1, 10, 100, 0, 9},   // 10
      {1, 5, 100, 1, 20},   // 20.5 is not whole: 20
      {3, 20, 100, 2, 15},  // 15 + 1 = 16, minus one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
    EXPECT_EQ(truncatedScale(c.n, c.d, c.multiplier, c.addHalves), c.result);
  }
}

TEST(TruncatedScaleTest, AgreesWithFortyBitArithmeticForPercentages) {
  for (int64_t d = 1; d <= 300; ++d) {
    // The numerator never passes the denominator, so the results run from 0 to 100 plus the added
    // halves. One half makes the cut a rounding: 2/3 is 66.67 + 0.5 and gives 67.
    for (int64_t n = 0; n <= d; ++n) {
      for (int64_t halves = 0; halves <= 2; ++halves) {
        ASSERT_EQ(truncatedScale(n, d, 100, halves), fortyBitScale(n, d, 100, halves))
            << n << "/" << d << " x 100 + " << halves << "/2";
      }
    }
  }
}

class RunSequenceTest : public PcTest {
protected:
  // Drives are counted from A = 0, so the letter must be a capital. The path comes back without
  // drive or leading backslash: "WORK\\OLD", or an empty string for the root.
  std::string currentDirectoryOf(char drive) const {
    const Result<std::string> path = pc.currentDirectory(drive - 'A');
    EXPECT_EQ(errorNumber(path.status()), 0);
    return path.value();
  }
  // Checks the selected drive as well as its directory, since a run could restore one and miss the
  // other.
  void expectCurrent(char drive, const std::string& directory) const {
    EXPECT_EQ(pc.currentDrive(), drive - 'A');
    EXPECT_EQ(currentDirectoryOf(drive), directory);
  }
  /// Everything the screen showed, in capitals: the rows scrolled off and the rows still on it.
  std::string screenHistory() const {
    std::string all;
    // Lines that have scrolled off come first and the visible rows, counted from 1, follow, so a
    // long listing can be searched in the order it was shown.
    for (const std::string& line : pc.console.scrolledOff) all += line + "\n";
    for (int y = 1; y <= pc.console.rows(); ++y) all += row(y) + "\n";
    return upperCased(all);
  }
  // The directory is given without a closing backslash: "C:" makes C:\F0.TXT, C:\F1.TXT and so on.
  void addFiles(const std::string& directory, int count) {
    for (int i = 0; i < count; ++i) pc.addFile(directory + "\\F" + std::to_string(i) + ".TXT", 10);
  }
};

TEST_F(RunSequenceTest, NoArgumentsListsTheCurrentDirectoryAndLeavesItCurrent) {
  pc.addDirectory("C:\\WORK");
  pc.addDirectory("C:\\WORK\\OLD");
  pc.addFile("C:\\WORK\\LETTER.TXT", 10);
  pc.addFile("C:\\README.TXT", 10);
  pc.setCurrent('C', "WORK\\OLD");
  pc.setCurrent('C', "WORK");
  EXPECT_EQ(runWith({}), 0);
  EXPECT_EQ(errorNumber(run.errorCode), 0);
  EXPECT_EQ(run.directories.startDirectory, "C:\\WORK");
  EXPECT_EQ(run.directories.targetDriveDirectory, "C:\\WORK");
  EXPECT_NE(screenHistory().find("LETTER"), std::string::npos) << screenHistory();
  // README lies in the root, so finding it would mean that the wrong directory was listed.
  EXPECT_EQ(screenHistory().find("README"), std::string::npos);
  expectCurrent('C', "WORK");
}

TEST_F(RunSequenceTest, APathOnAnotherDriveLeavesBothDrivesAsTheyWere) {
  pc.addDrive('D');
  pc.addDirectory("C:\\WORK");
  pc.addDirectory("D:\\DATA");
  pc.addDirectory("D:\\OLD");
  pc.addFile("D:\\DATA\\REPORT.DOC", 10);
  // D: is given a directory other than the target, so that a run which left it in DATA would be
  // noticed. C: is set last because setCurrent also selects the drive, and the run has to start
  // from C:.
  pc.setCurrent('D', "OLD");
  pc.setCurrent('C', "WORK");
  EXPECT_EQ(runWith({"D:\\DATA"}), 0);
  EXPECT_EQ(errorNumber(run.errorCode), 0);
  EXPECT_EQ(run.directories.startDirectory, "C:\\WORK");
  EXPECT_EQ(run.directories.targetDrive, "D:");
  EXPECT_EQ(run.directories.targetDriveDirectory, "D:\\OLD");
  EXPECT_NE(screenHistory().find("REPORT"), std::string::npos) << screenHistory();
  expectCurrent('C', "WORK");
  EXPECT_EQ(currentDirectoryOf('D'), "OLD");
}

TEST_F(RunSequenceTest, ADeepStartingDirectoryIsRestoredWhole) {
  // The path grows to 2 + 6 * 9 = 56 characters, and \LONGNAME brings it to 65. Cut to 64 it would
  // name LONGNAM, which exists, so a shortened restore would succeed in the wrong place and only
  // the final check would show it.
  std::string deep = "C:";
  for (int level = 0; level < 6; ++level) {
    deep += "\\ABCDEFGH";
    pc.addDirectory(deep);
  }
  pc.addDirectory(deep + "\\LONGNAME");
  pc.addDirectory(deep + "\\LONGNAM");  // what the first 64 characters of the path name
  // Drops "C:\\", since setCurrent and the check take the path without drive and root.
  const std::string current = deep.substr(3) + "\\LONGNAME";
  pc.setCurrent('C', current);
  EXPECT_EQ(runWith({"C:\\"}), 0);
  EXPECT_EQ(errorNumber(run.errorCode), 0);
  expectCurrent('C', current);
}

TEST_F(RunSequenceTest, DirectoryErrorsReachTheErrorReportAndTheDirectoriesAreRestored) {
  struct Case {
    const char* name;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"an unmapped drive", "Q:\\X", 15},
      {"a missing directory", "C:\\NOPE", 3},
      {"a missing directory on another drive", "D:\\NOPE\\*.TXT", 3},
      {"a missing relative directory", "NOPE\\", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new run and a new machine, so the error, the screen text and the
    // directories of the case before cannot satisfy its checks.
    freshRun();
    pc = MemoryPc();
    pc.install();
    pc.addDrive('D');
    pc.addDirectory("C:\\WORK");
    pc.addDirectory("D:\\OLD");
    pc.setCurrent('D', "OLD");
    pc.setCurrent('C', "WORK");
    // The exit code only tells that the run ended in an error report; the DOS error number is kept
    // in run.errorCode.
    EXPECT_EQ(runWith({c.path}), exitCode(ExitStatus::ErrorReport));
    EXPECT_EQ(errorNumber(run.errorCode), c.error);
    EXPECT_NE(screenHistory().find("ERROR #"), std::string::npos) << screenHistory();
    expectCurrent('C', "WORK");
    EXPECT_EQ(currentDirectoryOf('D'), "OLD");
  }
}

TEST_F(RunSequenceTest, AReportThatFailedToOpenIsReportedAtTheFirstDirectoryStep) {
  pc.addDirectory("C:\\WORK");
  pc.setCurrent('C', "WORK");
  // The } argument names the report file, and this makes opening it fail. The error stays pending
  // until the first directory step, where the run ends with DOS error 5.
  pc.nextOpenError = Status(DosError::AccessDenied, EACCES);
  EXPECT_EQ(runWith({"}R.TXT"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(errorNumber(run.errorCode), 5);
  EXPECT_EQ(pc.reports.count("R.TXT"), 0u);
  expectCurrent('C', "WORK");
}

TEST_F(RunSequenceTest, AFailedDriveSelectionReplacesThePendingReportError) {
  pc.addDirectory("C:\\WORK");
  pc.setCurrent('C', "WORK");
  pc.nextOpenError = Status(DosError::AccessDenied, EACCES);
  // Two errors meet here: the pending 5 from the report and the 15 from selecting Q:. The later
  // one is what the run reports.
  EXPECT_EQ(runWith({"}R.TXT", "Q:\\X"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(errorNumber(run.errorCode), 15);
  expectCurrent('C', "WORK");
}

TEST_F(RunSequenceTest, TheScreenIsClearedOnlyWhenAskedAndNotRedirected) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"screen, clear on", {}, true},
      {"screen, clear toggled off", {"/C"}, false},
      {"redirected, clear on", {"}R.TXT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    pc = MemoryPc();
    pc.install();
    // A mark far to the right on row 3, with the cursor moved to row 10 so that output starts
    // below it. Scrolling alone would not hide the mark, as screenHistory also reads the lines
    // scrolled off.
    pc.console.grid().set(70, 3, TextCell{'@', 0x07});
    pc.console.moveCursor(1, 10);
    EXPECT_EQ(runWith(c.args), 0);
    EXPECT_EQ(errorNumber(run.errorCode), 0);
    EXPECT_EQ(screenHistory().find('@') == std::string::npos, c.cleared);
  }
}

TEST_F(RunSequenceTest, SortKey0IsRefusedWithError200AfterEnteringTheDirectory) {
  pc.addDrive('D');
  pc.addDirectory("D:\\DATA");
  run.settingsBlock.sortKey = 0;
  EXPECT_EQ(runWith({"D:\\DATA"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(errorNumber(run.errorCode), 200);
  // The target drive's directory is already recorded when the key is refused, so the failure comes
  // after the change of directory and both drives still have to be put back.
  EXPECT_EQ(run.directories.targetDriveDirectory, "D:\\");
  expectCurrent('C', "");
  EXPECT_EQ(currentDirectoryOf('D'), "");
}

// The block may hold codes that no option letter or question gives, and they run as they always
// have: a sort key outside 1 to 7 sorts nothing and names no order, a display format below 6 that
// is no layout lists no entries but names the order, one above 6 shows the summary only.
TEST_F(RunSequenceTest, CodesOutsideTheKnownOnesRunAsBefore) {
  struct Case {
    const char* name;
    int16_t sortKey;
    int16_t displayFormat;
    bool listed;
    const char* sortedBy;  // the "Files sorted by" line, or nullptr for none
  };
  const Case cases[] = {
      {"sort key 9", 9, 1, true, " Files sorted by \r\n"},
      {"sort key -1", -1, 1, true, " Files sorted by \r\n"},
      {"display format 0", 1, 0, false, " Files sorted by Name\r\n"},
      {"display format 7", 1, 7, false, nullptr},
      {"display format 9", 1, 9, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    pc = MemoryPc();
    pc.install();
    // BBB is added before AAA, so the find order differs from the name order and a listing that
    // was sorted after all would be noticed.
    pc.addFile("C:\\BBB.TXT", 10);
    pc.addFile("C:\\AAA.TXT", 10);
    run.settingsBlock.sortKey = c.sortKey;
    run.settingsBlock.displayFormat = c.displayFormat;
    EXPECT_EQ(runWith({"}R.TXT"}), 0);
    // The unknown code must survive the step from the settings block to the run's settings
    // unchanged, not be replaced by a default.
    EXPECT_EQ(codeOf(run.settings.sortKey), c.sortKey);
    const std::string report = upperCased(pc.reports["R.TXT"]);
    const size_t b = report.find("BBB ");
    const size_t a = report.find("AAA ");
    EXPECT_EQ(b != std::string::npos && a != std::string::npos, c.listed) << report;
    if (c.listed) {
      EXPECT_LT(b, a) << "the find order is kept";
    }
    // Where no order line is due, the bare "Files sorted by" is searched, so that a line with any
    // order fails. The other texts include the line end, which proves that sort key 9 prints no
    // name after the words.
    const std::string sorted = c.sortedBy != nullptr ? upperCased(c.sortedBy) : "FILES SORTED BY";
    EXPECT_EQ(report.find(sorted) != std::string::npos, c.sortedBy != nullptr) << report;
  }
}

TEST_F(RunSequenceTest, TheAutomaticLayoutFollowsTheEntryCountOnA25RowScreen) {
  struct Case {
    int entries;
    int16_t format;
  };
  const Case cases[] = {{0, 1}, {19, 1}, {20, 2}, {41, 2}, {42, 3}, {61, 3}, {62, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries");
    freshRun();
    pc = MemoryPc();
    pc.install();
    addFiles("C:", c.entries);
    EXPECT_EQ(runWith({}), 0);
    EXPECT_EQ(run.scan.fileCount, c.entries);
    // The run writes the layout it chose back into its settings. An empty directory scores 0 and
    // gets one entry per line.
    EXPECT_EQ(run.settings.displayFormat, DisplayFormat{c.format});
  }
}

TEST_F(RunSequenceTest, DirectoriesCountAsEntriesForTheLayout) {
  // 18 files alone would stay in the one-per-line range of 0 to 19; the two directories bring the
  // count to 20, the first that gives two columns.
  addFiles("C:", 18);
  pc.addDirectory("C:\\SUB");
  pc.addDirectory("C:\\SUB2");
  EXPECT_EQ(runWith({}), 0);
  // The scan counts the directories among the entries; the summary counts the files only.
  EXPECT_EQ(run.scan.fileCount, 20);
  EXPECT_EQ(summaryFigures(run.scan, run.disk, run.path.fileSpec, run.settings).files, 18);
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::TwoColumns);
}

class SixRowRunTest : public RunSequenceTest {
protected:
  // GoogleTest runs the constructor before SetUp, so the six-row machine is already in place when
  // the fixture is set up.
  SixRowRunTest() { pc = MemoryPc(6); }
};

TEST_F(SixRowRunTest, OverFiveHundredEntriesListNoEntryLines) {
  addFiles("C:", 501);
  EXPECT_EQ(runWith({}), 0);
  EXPECT_EQ(run.screen.pageLength, 1);
  EXPECT_EQ(autoLayoutScore(run.scan.fileCount, run.screen.pageLength), 10020);
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::Automatic);
  // "F1" would match F1, F10 to F19 and F100 to F199, so one listed entry of that large group is
  // enough to fail.
  EXPECT_EQ(screenHistory().find("F1"), std::string::npos) << screenHistory();
}

}  // namespace
}  // namespace dirka
