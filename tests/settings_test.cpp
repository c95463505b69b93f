// The settings block as stored, and the working settings and screen colours derived from it.

#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "screen/text_screen.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// Written out by hand, so that a change to a default has to be made here too and cannot slip
// through. Two-byte numbers have their low byte first: 0x32 0x00 at offset 19 is the waste
// threshold, 50.
const std::vector<uint8_t> FreshBlock = {0x04, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01,
                                         0x00, 0x03, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x08,
                                         0x00, 0x32, 0x00, 0x0A, 0x00, 0x01, 0x01};

// Copies the bytes into a vector that owns them, so the result outlives a temporary block such as
// the one of the Run below, and EXPECT_EQ compares length and contents at once.
std::vector<uint8_t> bytesOf(const SettingsRecord& block) {
  const auto bytes = settingsBytes(block);
  return {bytes.begin(), bytes.end()};
}

// The defaults can be had from three places: the byte array, the block of the executable and a
// newly made Run. Each is held against the same 25 bytes, so one that drifts is told apart from
// the others.
TEST(SettingsBlockTest, DefaultsAreTheFreshBytes) {
  EXPECT_EQ(std::vector<uint8_t>(DefaultSettingsBytes, DefaultSettingsBytes + SettingsBlockSize), FreshBlock);
  EXPECT_EQ(bytesOf(executableSettingsBlock()), FreshBlock);
  // The namespace is needed here: inside a test body a plain Run finds the member function of
  // testing::Test first.
  EXPECT_EQ(bytesOf(dirka::Run(DownVariant).settingsBlock), FreshBlock);
}

// Lays the raw bytes over the record and reads the numbers back. The bytes 08 00 at offset 17 must
// give 8; read in the other order they would give 2048.
TEST(SettingsBlockTest, SixteenBitFieldsReadLittleEndian) {
  SettingsRecord copy{};
  std::memcpy(&copy, DefaultSettingsBytes, SettingsBlockSize);
  // Packed fields are read by value: a reference to one may be misaligned.
  const int16_t sortKey = copy.sortKey, summary = copy.summaryColourOffset,
                directory = copy.directoryColourOffset, waste = copy.wasteThreshold,
                free = copy.freeThreshold;
  EXPECT_EQ(sortKey, 4);
  EXPECT_EQ(summary, 3);
  EXPECT_EQ(directory, 8);
  EXPECT_EQ(waste, 50);
  EXPECT_EQ(free, 10);
}

// Holds the compiler's offset of a field and the named constant against a number written by hand,
// so the record and the constants cannot move together unnoticed. Without packing,
// directoryColourOffset would start at 18 instead of 17, as a 16-bit field is normally aligned to
// an even address, and the fields after it would shift too.
TEST(SettingsBlockTest, FieldOffsetsArePacked) {
  struct Case {
    const char* name;
    size_t actual;
    size_t named;
    size_t offset;
  };
  // The rows follow the order of the block. A two-byte field moves the next offset on by two, as
  // from 10 to 12 and from 17 to 19, and the last byte at 24 makes the block 25 bytes long.
  const Case cases[] = {
      {"sortKey", offsetof(SettingsRecord, sortKey), SettingsOffset::SortKey, 0},
      {"displayFormat", offsetof(SettingsRecord, displayFormat), SettingsOffset::DisplayFormat, 2},
      {"snowCheck", offsetof(SettingsRecord, snowCheck), SettingsOffset::SnowCheck, 4},
      {"pauseEachScreen", offsetof(SettingsRecord, pauseEachScreen), SettingsOffset::PauseEachScreen, 5},
      {"showNotice", offsetof(SettingsRecord, showNotice), SettingsOffset::ShowNotice, 6},
      {"clearScreenFirst", offsetof(SettingsRecord, clearScreenFirst), SettingsOffset::ClearScreenFirst, 7},
      {"forwardOrder", offsetof(SettingsRecord, forwardOrder), SettingsOffset::ForwardOrder, 8},
      {"showSortType", offsetof(SettingsRecord, showSortType), SettingsOffset::ShowSortType, 9},
      {"summaryColourOffset", offsetof(SettingsRecord, summaryColourOffset),
       SettingsOffset::SummaryColourOffset, 10},
      {"upperCaseNames", offsetof(SettingsRecord, upperCaseNames), SettingsOffset::UpperCaseNames, 12},
      {"initialCapital", offsetof(SettingsRecord, initialCapital), SettingsOffset::InitialCapital, 13},
      {"upperCaseExtensions", offsetof(SettingsRecord, upperCaseExtensions),
       SettingsOffset::UpperCaseExtensions, 14},
      {"includeHidden", offsetof(SettingsRecord, includeHidden), SettingsOffset::IncludeHidden, 15},
      {"includeDirectories", offsetof(SettingsRecord, includeDirectories), SettingsOffset::IncludeDirectories,
       16},
      {"directoryColourOffset", offsetof(SettingsRecord, directoryColourOffset),
       SettingsOffset::DirectoryColourOffset, 17},
      {"wasteThreshold", offsetof(SettingsRecord, wasteThreshold), SettingsOffset::WasteThreshold, 19},
      {"freeThreshold", offsetof(SettingsRecord, freeThreshold), SettingsOffset::FreeThreshold, 21},
      {"alarmSound", offsetof(SettingsRecord, alarmSound), SettingsOffset::AlarmSound, 23},
      {"dividerLines", offsetof(SettingsRecord, dividerLines), SettingsOffset::DividerLines, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.offset);
    EXPECT_EQ(c.named, c.offset);
  }
}

// The tests prepare the console, the stored block or the run, call loadWorkingSettings or startUp,
// and then look at what was derived. Anything a test relies on must be set before that call.
class LoadWorkingSettingsTest : public PcTest {
protected:
  /// Paints the cell at column 2 of the row above the cursor, which holds the prompt's colour.
  void showPromptColour(uint8_t attribute) {
    // Positions are given as column, then row, so this is row 9 with the cursor on row 10. The two
    // rows must stay one apart for the cell to be the one that is read.
    pc.console.grid().set(2, 9, TextCell{'>', attribute});
    pc.console.moveCursor(1, 10);
  }
};

// The low four bits of an attribute are the foreground, the next three the background, and the top
// bit is blink. The directory colour is the background plus the stored offset, except that offset
// 0 gives the foreground.
TEST_F(LoadWorkingSettingsTest, ScreenColoursFromTheCellAboveTheCursor) {
  struct Case {
    const char* name;
    bool colourAdapter;
    uint8_t cell;
    uint8_t directoryOffset;
    uint8_t consoleAttribute, foreground, background, directoryColour;
  };
  // 1Eh splits into foreground 14 and background 1, and offset 8 makes the directory colour 1 + 8
  // = 9. On monochrome, 8Fh loses its blink bit and becomes 0Fh, which turns into reverse video
  // 70h: foreground 0, background 7, directory colour 7 + 8 = 15. 08h passes that step and then
  // loses its bright bit, which leaves 00h.
  const Case cases[] = {
      {"colour 1Eh yellow on blue", true, 0x1E, 8, 0x1E, 14, 1, 9},
      {"colour 9Fh drops the blink bit", true, 0x9F, 8, 0x1F, 15, 1, 9},
      {"colour 07h, offset 0: the foreground", true, 0x07, 0, 0x07, 7, 0, 7},
      {"colour 70h, offset 3", true, 0x70, 3, 0x70, 0, 7, 10},
      {"monochrome 07h", false, 0x07, 8, 0x07, 7, 0, 8},
      {"monochrome 01h becomes normal text", false, 0x01, 8, 0x07, 7, 0, 8},
      {"monochrome 0Fh becomes reverse video", false, 0x0F, 8, 0x70, 0, 7, 15},
      {"monochrome 00h becomes reverse video", false, 0x00, 8, 0x70, 0, 7, 15},
      {"monochrome 08h kept, then stripped", false, 0x08, 8, 0x00, 0, 0, 8},
      {"monochrome 8Fh, blink dropped first", false, 0x8F, 8, 0x70, 0, 7, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one run, so each sets the adapter, the offset and the cell afresh; otherwise
    // a value from the case before would leak in.
    run.screen.colourAdapter = c.colourAdapter;
    run.settingsBlock.directoryColourOffset = c.directoryOffset;
    showPromptColour(c.cell);
    loadWorkingSettings(run);
    EXPECT_EQ(pc.console.attribute(), c.consoleAttribute);
    EXPECT_EQ(run.colours.foreground, c.foreground);
    EXPECT_EQ(run.colours.background, c.background);
    EXPECT_EQ(run.colours.directoryColour, c.directoryColour);
    // Reading the colour must leave the cursor where it was, at the start of row 10.
    EXPECT_EQ(pc.console.cursorColumn(), 1);
    EXPECT_EQ(pc.console.cursorRow(), 10);
  }
}

// Row 1 has no row above it, so the cell under the cursor is read instead. The 4Fh at column 2 is
// a decoy that would show if the usual column were still used. The cursor starts at column 6 and
// ends at the start of the next row, while in the table above it was at column 1 already and
// stayed.
TEST_F(LoadWorkingSettingsTest, OnTheTopRowTheCellUnderTheCursorGivesTheColours) {
  pc.console.grid().set(2, 1, TextCell{'>', 0x4F});
  pc.console.grid().set(6, 1, TextCell{'x', 0x1E});
  pc.console.moveCursor(6, 1);
  loadWorkingSettings(run);
  EXPECT_EQ(pc.console.attribute(), 0x1E);
  EXPECT_EQ(pc.console.cursorColumn(), 1);
  EXPECT_EQ(pc.console.cursorRow(), 2);
}

// The working offset is checked as well as the colour, because the colour alone would not tell:
// background 1 plus the full 258 is 259, which also leaves 3 in one byte.
TEST_F(LoadWorkingSettingsTest, OnlyTheLowByteOfTheDirectoryOffsetCounts) {
  run.settingsBlock.directoryColourOffset = 0x0102;  // the low byte 2, the high byte 1
  showPromptColour(0x17);
  loadWorkingSettings(run);
  EXPECT_EQ(run.settings.directoryColourOffset, 2);
  EXPECT_EQ(run.colours.directoryColour, 3);
}

// Each value is first set to something other than its empty state, so the test fails if loading
// leaves one of them alone.
TEST_F(LoadWorkingSettingsTest, ResetsTheRunValues) {
  run.path.expandedPath = "C:\\WORK\\";
  run.directories.targetDrive = "C:";
  run.directories.targetDriveDirectory = "C:\\WORK";
  run.scan.allocatedBytes = 4096;
  run.scan.totalFileBytes = 100;
  run.scan.fileCount = 3;
  run.setupRequested = true;
  loadWorkingSettings(run);
  EXPECT_EQ(run.path.expandedPath, "");
  EXPECT_EQ(run.directories.targetDrive, "");
  EXPECT_EQ(run.directories.targetDriveDirectory, "");
  EXPECT_EQ(run.scan.allocatedBytes, 0);
  EXPECT_EQ(run.scan.totalFileBytes, 0);
  EXPECT_EQ(run.scan.fileCount, 0);
  EXPECT_FALSE(run.setupRequested);
}

// Follows the fresh bytes through to typed settings: the 4 at offset 0 comes out as
// SortKey::Extension, the 4 at offset 2 as DisplayFormat::Automatic, and the single bytes as true
// or false.
TEST_F(LoadWorkingSettingsTest, AFreshCopysWorkingSettings) {
  loadWorkingSettings(run);
  const WorkingSettingsRecord& w = run.settings;
  EXPECT_EQ(w.sortKey, SortKey::Extension);
  EXPECT_EQ(w.displayFormat, DisplayFormat::Automatic);
  EXPECT_TRUE(w.pauseEachScreen);
  EXPECT_FALSE(w.showNotice);
  EXPECT_TRUE(w.clearScreenFirst);
  EXPECT_TRUE(w.forwardOrder);
  EXPECT_FALSE(w.showSortType);
  EXPECT_EQ(w.summaryColourOffset, 3);
  EXPECT_FALSE(w.upperCaseNames);
  // This value is looked up in the stored block rather than in the working settings.
  EXPECT_EQ(run.settingsBlock.initialCapital, 1);
  EXPECT_TRUE(w.upperCaseExtensions);
  EXPECT_TRUE(w.includeHidden);
  EXPECT_TRUE(w.includeDirectories);
  EXPECT_EQ(w.directoryColourOffset, 8);
  EXPECT_EQ(w.wasteThreshold, 50);
  EXPECT_EQ(w.freeThreshold, 10);
  EXPECT_TRUE(w.alarmSound);
  EXPECT_TRUE(w.dividerLines);
}

// Neither 80h nor 2 has its lowest bit set, so a load that compared with 1 or tested that bit
// would fail here.
TEST_F(LoadWorkingSettingsTest, AnyNonZeroByteIsTrue) {
  run.settingsBlock.pauseEachScreen = 0x80;
  run.settingsBlock.showNotice = 2;
  loadWorkingSettings(run);
  EXPECT_TRUE(run.settings.pauseEachScreen);
  EXPECT_TRUE(run.settings.showNotice);
}

TEST_F(LoadWorkingSettingsTest, PageLengthIsTheLastRowLessFour) {
  struct Case {
    uint8_t rowsByte;
    uint8_t pageLength;
  };
  // The rows byte counts from zero, so 24 means 25 rows and gives 24 - 4 = 20 lines. A byte of 0
  // is taken as 24 and gives 20 as well, instead of going below zero.
  const Case cases[] = {{24, 20}, {49, 45}, {42, 38}, {5, 1}, {0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rows byte " + std::to_string(c.rowsByte));
    // Must be set before startUp, which works out the page length from it.
    pc.rows = c.rowsByte;
    startUp(run);
    EXPECT_EQ(run.screen.pageLength, c.pageLength);
  }
}

// Shows that startUp includes the loading of the settings: the cell on row 4, above the cursor on
// row 5, gives attribute 1Eh, and its background 1 plus the default offset 8 gives directory
// colour 9. Of the notice just the length is pinned.
TEST_F(LoadWorkingSettingsTest, StartUpFillsTheNoticeAndTheColours) {
  pc.console.grid().set(2, 4, TextCell{'>', 0x1E});
  pc.console.moveCursor(1, 5);
  startUp(run);
  EXPECT_EQ(run.noticeText.size(), 41u);
  EXPECT_EQ(pc.console.attribute(), 0x1E);
  EXPECT_EQ(run.colours.directoryColour, 9);
  EXPECT_EQ(run.settings.sortKey, SortKey::Extension);
}

}  // namespace
}  // namespace dirka
