/*
 * Checks the listing with one entry to a line, both as report text and on the screen. Each test
 * sets the run's options and entries, lets `reportOf` or `screenOf` run `listOnePerLine`, and
 * compares the lines, the order of the entries, the number of keys read and the cursor position.
 * The two outputs differ in their rule characters, and only the screen stops for a key between
 * pages.
 */
#include <string>

#include "listing/listing.h"
#include "support/listing_fixture.h"

namespace dirka {
namespace {

using OnePerLineTest = ListingTest;

// DOS times count seconds in steps of two, so the 8 survives packing; an odd second would not.
const uint32_t April7 = dosDateTime(1991, 4, 7, 13, 7, 8);
// A report draws its rule with hyphens; the screen uses the line character \xC4 instead.
const std::string PrintedRule = " " + std::string(78, '-');

// Seconds appear when the sort key is the date or the time. The attribute letters follow the bits:
// 0x27 is archive 0x20, system 4, hidden 2 and read-only 1, shown as AHRS. A size too wide for its
// field, such as 12,345,678, moves the rest of the line to the right and loses no digit.
TEST_F(OnePerLineTest, LinesOfEachBuild) {
  struct Case {
    const char* name;
    const Variant* variant;
    FileEntry entry;
    SortKey sortKey;
    bool upperCaseNames;
    std::string line;
  };
  const Case cases[] = {
      {"dirka file", &DownVariant, fileEntry("COMMAND.COM", 25307, April7, 0x20), SortKey::Name, false,
       " Command  .COM A       25,307  Apl 07-91   1:07 pm  "},
      {"dirka seconds", &DownVariant, fileEntry("COMMAND.COM", 25307, April7, 0x20), SortKey::Date, false,
       " Command  .COM A       25,307  Apl 07-91   1:07:08 pm  "},
      {"dirka wide size pushes right", &DownVariant, fileEntry("BIG.DAT", 12345678, April7, 0x21),
       SortKey::Name, false, " Big      .DAT AR   12,345,678  Apl 07-91   1:07 pm  "},
      {"dirka directory", &DownVariant, directoryEntry("SUB", April7), SortKey::Name, false,
       " Sub                <Dir>      Apl 07-91   1:07 pm  "},
      {"dirka upper-case directory", &DownVariant, directoryEntry("SUB.D", April7), SortKey::Name, true,
       " SUB      .D        <DIR>      Apl 07-91   1:07 pm  "},
      {"across file", &AcrossVariant, fileEntry("COMMAND.COM", 25307, April7, 0x20), SortKey::Name, false,
       " Command  .COM A       25307   4-07-91   1:07 pm  "},
      {"across seconds", &AcrossVariant, fileEntry("COMMAND.COM", 25307, April7, 0x20), SortKey::Time, false,
       " Command  .COM A       25307   4-07-91   1:07:08 pm  "},
      {"across directory", &AcrossVariant, directoryEntry("SUB", April7), SortKey::Name, false,
       " Sub                <Dir>      4-07-91   1:07 pm  "},
      {"across hidden read-only system", &AcrossVariant, fileEntry("IO.SYS", 40566, April7, 0x27),
       SortKey::Name, true, " IO       .SYS AHRS    40566   4-07-91   1:07 pm  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.sortKey = c.sortKey;
    run.settings.upperCaseNames = c.upperCaseNames;
    run.settings.displayFormat = DisplayFormat::OnePerLine;
    setEntries({c.entry});
    pc.reports.clear();
    // The text opens with a line end and closes with the rule, which has no line end after it.
    EXPECT_EQ(reportOf(listOnePerLine), "\r\n" + c.line + "\r\n" + PrintedRule);
  }
}

TEST_F(OnePerLineTest, NoEntriesWriteOneLineEndOnly) {
  setEntries({});
  // With no entries even the rule is left out; just the opening line end remains.
  EXPECT_EQ(reportOf(listOnePerLine), "\r\n");
  screenOf(listOnePerLine);
  EXPECT_EQ(pc.console.cursorRow(), 2);
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(row(2), std::string(80, ' '));
}

// A page holds 20 entries, and the prompt comes only when another entry follows: 40 entries fill
// two pages but stop once, and the 41st brings the second stop. The "|" in the expected order
// marks the break between pages.
TEST_F(OnePerLineTest, PromptFollowsOnlyAFullPageThatIsNotTheLast) {
  struct Case {
    int count;
    std::string order;
    int prompts;
  };
  const Case cases[] = {
      {20, newspaperPage(1, 20, 1, 20), 0},
      {21, newspaperPage(1, 20, 1, 20) + "|(21)", 1},
      {40, newspaperPage(1, 20, 1, 20) + "|" + newspaperPage(21, 20, 1, 40), 1},
      {41, newspaperPage(1, 20, 1, 20) + "|" + newspaperPage(21, 20, 1, 40) + "|(41)", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    run.settings.pauseEachScreen = true;
    setNumberedEntries(c.count);
    EXPECT_EQ(entryOrder(screenOf(listOnePerLine)), c.order);
    EXPECT_EQ(pc.console.keyReads, c.prompts);
  }
}

TEST_F(OnePerLineTest, ReportNeverPrompts) {
  run.settings.pauseEachScreen = true;
  run.settings.displayFormat = DisplayFormat::OnePerLine;
  setNumberedEntries(45);
  const std::vector<std::string> lines = reportLines(reportOf(listOnePerLine));
  EXPECT_EQ(pc.console.keyReads, 0);
  EXPECT_EQ(entryOrder(lines), newspaperPage(1, 45, 1, 45));
  // 45 entries, the empty line at the start and the rule at the end.
  ASSERT_EQ(lines.size(), 47u);
  EXPECT_EQ(lines.back(), PrintedRule);
}

TEST_F(OnePerLineTest, EscAtTheFirstPromptEndsTheListingWithTheRule) {
  run.settings.pauseEachScreen = true;
  setNumberedEntries(30);
  // 27 is Esc. Row 1 is empty and the 20 entries fill rows 2 to 21, so the rule lands on row 22
  // and the cursor on row 23; the last 10 entries are never shown.
  pc.console.pushKey(27);
  const std::string order = entryOrder(screenOf(listOnePerLine));
  EXPECT_EQ(order, newspaperPage(1, 20, 1, 20));
  EXPECT_EQ(row(21).substr(0, 3), " E2");
  EXPECT_EQ(row(22), " " + std::string(78, '\xC4') + " ");
  EXPECT_EQ(row(23), std::string(80, ' '));
  EXPECT_EQ(pc.console.cursorRow(), 23);
  EXPECT_EQ(pc.console.cursorColumn(), 1);
}

TEST_F(OnePerLineTest, DirectoryNameShowsInTheDirectoryColourOnTheScreen) {
  run.colours.directoryColour = 11;
  run.colours.background = 1;
  setEntries({directoryEntry("SUB.D", April7), fileEntry("A.B", 1, April7)});
  screenOf(listOnePerLine);
  EXPECT_EQ(row(2),
            std::string(" Sub      .D        <Dir>      Apl 07-91   1:07 pm  ") + std::string(28, ' '));
  const uint8_t highlighted = makeAttribute(11, 1);
  // The name is coloured only where it has letters, columns 2 to 4, and the blank in column 5
  // keeps the normal attribute. The extension is coloured over its full four columns, 11 to 14,
  // including the two blanks after ".D".
  const int cells[] = {2, 3, 4, 11, 12, 13, 14};
  for (const int x : cells) EXPECT_EQ(attributeAt(x, 2), highlighted) << x;
  EXPECT_EQ(attributeAt(5, 2), 0x07);
  EXPECT_EQ(attributeAt(15, 2), 0x07);
  // The file on the next row keeps the normal colour, so the directory colour does not run on.
  EXPECT_EQ(attributeAt(2, 3), 0x07);
  EXPECT_EQ(row(4), " " + std::string(78, '\xC4') + " ");
  EXPECT_EQ(pc.console.cursorRow(), 5);
}

}  // namespace
}  // namespace dirka
