/*
 * Checks the small writers that listings are built from, on the report and on the screen, and then
 * the pause that waits for a key. Report tests compare the text that reportOf collects from a
 * callback; screen tests place the cursor, call the writer and read rows, attributes and cursor
 * back from the console in memory. The pause wipes its prompt before it returns, so one test puts
 * a console into the platform that copies the screen inside readKey.
 */
#include <string>

#include "screen/screen_lines.h"
#include "support/listing_fixture.h"

namespace dirka {
namespace {

using ChannelsTest = ListingTest;

TEST_F(ChannelsTest, PaddingIsAtLeastOneSpace) {
  struct Case {
    const char* name;
    const char* text;
    int width;
    const char* expected;
  };
  // README leaves 9 - 6 = 3 spaces; the other two would leave 0 and -3, and get one space instead.
  const Case cases[] = {
      {"fills the field", "README", 9, "   "},
      {"text as wide as the field", "ABCDEFGH", 8, " "},
      {"text wider than the field", "ABCDEFGH", 5, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc.reports.clear();
    EXPECT_EQ(reportOf([&](Output& out) { out.writePadding(c.text, c.width); }), c.expected);
  }
}

TEST_F(ChannelsTest, PrintedRuleIsShorterForThreeAndFiveColumns) {
  struct Case {
    // The braces in DisplayFormat{c.format} compile only while the enumeration's underlying type
    // holds any int16_t without narrowing.
    int16_t format;
    std::string expected;
  };
  const Case cases[] = {{1, " " + std::string(78, '-')},
                        {2, " " + std::string(78, '-')},
                        {3, "  " + std::string(76, '-')},
                        {5, "  " + std::string(76, '-')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(reportOf([&](Output& out) { writePrintedRule(out, DisplayFormat{c.format}); }), c.expected);
  }
}

TEST_F(ChannelsTest, ReportLineEndIsCarriageReturnAndLineFeed) {
  EXPECT_EQ(reportOf([](Output& out) { out.endLine(); }), "\r\n");
}

TEST_F(ChannelsTest, ScreenRuleLeavesTheCursorInColumn80OfItsRow) {
  pc.console.moveCursor(1, 7);
  writeScreenRule();
  // One space and 78 rule characters fill columns 1 to 79, which leaves the cursor in column 80
  // without a wrap to row 8.
  EXPECT_EQ(row(7), " " + std::string(78, '\xC4') + " ");
  EXPECT_EQ(pc.console.cursorColumn(), 80);
  EXPECT_EQ(pc.console.cursorRow(), 7);
}

TEST_F(ChannelsTest, DirectoryHighlightUsesTheDirectoryColourAtTheCursor) {
  ScreenOutput out(ScreenListingFacts{.colours = Colours{7, 1, 14}});
  pc.console.moveCursor(5, 3);
  out.writeNamePiece("Sub", true);
  // Rows are strings counted from 0, the console counts columns from 1: index 4 is column 5.
  EXPECT_EQ(row(3).substr(4, 3), "Sub");
  EXPECT_EQ(attributeAt(5, 3), 14 + 16 * 1);
  EXPECT_EQ(attributeAt(7, 3), 14 + 16 * 1);
  EXPECT_EQ(pc.console.cursorColumn(), 8);
  EXPECT_EQ(pc.console.cursorRow(), 3);
}

TEST_F(ChannelsTest, FailedReportWriteSilencesBothChannels) {
  pc.writeFailure = Status(DosError::WriteFault, ENOSPC);
  reportOf([this](Output& out) {
    out.write("lost");
    run.report.screenWrite("also lost");
  });
  EXPECT_TRUE(run.report.failed());
  EXPECT_EQ(row(1), std::string(80, ' '));
}

using ReportEndTest = PcTest;

// Only a run that got to its end puts its report in place; one that ends in an error report
// abandons it, so that a report file keeps its old contents.
TEST_F(ReportEndTest, AListingClosesTheReportAndAnErrorReportAbandonsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool closed;
  };
  const Case cases[] = {
      {"a listing", {"}R.TXT"}, true},
      {"a path that is not found", {"NOPE\\", "}R.TXT"}, false},
      {"an invalid drive", {"Q:", "}R.TXT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    // A new machine for each case, so that the closed and abandoned flags of the case before don't
    // count.
    pc = MemoryPc();
    pc.install();
    runWith(c.args);
    EXPECT_EQ(pc.reportClosed, c.closed);
    EXPECT_EQ(pc.reportAbandoned, !c.closed);
  }
}

const std::string Prompt = " press a key to continue ";

/// Records the screen at the moment the key is read.
class SnapshotConsole : public MemoryConsole {
public:
  using MemoryConsole::MemoryConsole;
  int readKey() override {
    // The copy is taken before the base class hands out the key, while the prompt still stands.
    // Row y is at index y - 1.
    atKey.clear();
    for (int y = 1; y <= rows(); ++y) atKey.push_back(rowText(y));
    cursorAtKey = {cursorColumn(), cursorRow()};
    attributeUnderCursor = grid().cell(cursorColumn(), cursorRow()).attribute;
    return MemoryConsole::readKey();
  }
  std::vector<std::string> atKey;
  std::pair<int, int> cursorAtKey;
  uint8_t attributeUnderCursor = 0;
};

TEST(PauseForKey, ShowsThePromptInTheReversedScreenColours) {
  MemoryPc pc;
  SnapshotConsole console(25);
  pc.install();
  Platform platform = installedPlatform();
  // Only the console is exchanged, so pc has to be installed first to supply the rest of the
  // platform.
  platform.console = &console;
  installPlatform(platform);
  const Colours colours{14, 1, 8};
  struct Case {
    const char* name;
    int startRow;
    int promptRow;
    int cursorRowAfter;
    size_t scrolls;
  };
  // The prompt stands one row below the start row. Below row 25 there is none, so the screen
  // scrolls by two: the old row 25 moves to 23 and the prompt stands on 24.
  const Case cases[] = {{"middle of the screen", 10, 11, 10, 0}, {"last row", 25, 24, 23, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.scrolledOff.clear();
    for (int y = 1; y <= 25; ++y) console.grid().fillRow(y, TextCell{static_cast<uint8_t>('a' + y), 7});
    console.moveCursor(1, c.startRow);
    pauseForKey(colours);
    const std::string& prompted = console.atKey[static_cast<size_t>(c.promptRow - 1)];
    EXPECT_EQ(prompted.substr(27, 25), Prompt);
    EXPECT_EQ(console.cursorAtKey, std::make_pair(52, c.promptRow));
    // The background keeps three bits of the text colour: 14 & 7 = 6.
    EXPECT_EQ(console.attributeUnderCursor, makeAttribute(1, 14 & 7));
    EXPECT_EQ(console.grid().cell(28, c.promptRow).attribute, 0x07);  // erased in the console colour
    EXPECT_EQ(console.rowText(c.promptRow), std::string(80, ' '));
    EXPECT_EQ(console.cursorRow(), c.cursorRowAfter);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.scrolledOff.size(), c.scrolls);
    EXPECT_EQ(console.rowText(c.cursorRowAfter), std::string(80, 'a' + c.startRow));
  }
}

TEST_F(ChannelsTest, OnlyEscEndsThePause) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool escape;
  };
  // F1 arrives as two codes, 0 and 59. The pause must take both, or the 59 would answer the next
  // prompt.
  const Case cases[] = {{"Esc", {27}, true},
                        {"Enter", {13}, false},
                        {"space", {' '}, false},
                        {"letter", {'q'}, false},
                        {"F1", {0, 59}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int key : c.keys) pc.console.pushKey(key);
    pc.console.moveCursor(1, 5);
    EXPECT_EQ(pauseForKey(Colours{}), c.escape);
    EXPECT_EQ(pc.console.pendingKeys(), 0u);
  }
}

}  // namespace
}  // namespace dirka
