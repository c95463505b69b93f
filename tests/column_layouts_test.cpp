/*
 * Checks the two-, three- and five-column listings, on the screen and in a report. The tests of
 * the first half reduce the output to entry numbers with entryOrder, so that their tables cover
 * order, page breaks and prompts without any cell text. The later ones compare whole lines, put
 * together by small cell helpers, and on the screen also colours, dividers and the cursor. The
 * Down variant fills one column before the next, the Across variant one line before the next. A
 * layout function takes just an output and a listing, so a test puts variant, settings and entries
 * into the shared run before it calls screenOf or reportOf.
 */
#include <string>

#include "listing/listing.h"
#include "support/listing_fixture.h"

namespace dirka {
namespace {

using ColumnLayoutsTest = ListingTest;

using Layout = void (*)(Output&, const Listing&);

// One listing and what it must give. The keys are queued before the listing starts; order has one
// bracket pair per line with the entry numbers from left to right, and prompts is the number of
// keys the listing must have read.
struct OrderCase {
  const char* name;
  const Variant* variant;
  DisplayFormat format;
  int count;
  std::vector<int> keys;
  std::string order;
  int prompts;
};

Layout layoutOf(DisplayFormat format) {
  switch (format) {
    case DisplayFormat::TwoColumns:
      return listTwoColumns;
    case DisplayFormat::ThreeColumns:
      return listThreeColumns;
    // Any other format would end up here too; the tables in use hold just two, three and five
    // columns.
    default:
      return listFiveColumns;
  }
}

std::string pages(std::initializer_list<std::string> list) {
  std::string joined;
  // The separator goes between pages, not after the last: "(1)" and "(2)" give "(1)|(2)". A
  // listing ended by Esc therefore has no "|" at its end.
  for (const std::string& page : list) joined += (joined.empty() ? "" : "|") + page;
  return joined;
}

const Variant* const Down = &DownVariant;
const Variant* const Across = &AcrossVariant;
constexpr DisplayFormat Two = DisplayFormat::TwoColumns, Three = DisplayFormat::ThreeColumns,
                        Five = DisplayFormat::FiveColumns;
// Has to stand above ScreenOrders: the globals of one source file are initialised from top to
// bottom, and that table copies this vector while it is being built.
const std::vector<int> Esc = {27};

// Screen, page length 20, prompts on, dividers on. Pages are separated by "|" (the blank row the
// prompt leaves behind).
const OrderCase ScreenOrders[] = {
    {"down 2: one entry", Down, Two, 1, {}, "(1)", 0},
    {"down 2: two entries fill the left column", Down, Two, 2, {}, "(1)(2)", 0},
    {"down 2: three", Down, Two, 3, {}, "(1,3)(2)", 0},
    {"down 2: four", Down, Two, 4, {}, "(1,4)(2)(3)", 0},
    {"down 2: five", Down, Two, 5, {}, "(1,4)(2,5)(3)", 0},
    {"down 2: one partial page", Down, Two, 30, {}, newspaperPage(1, 16, 2, 30), 0},
    {"down 2: exactly one page", Down, Two, 40, {}, newspaperPage(1, 20, 2, 40), 0},
    {"down 2: one page plus one", Down, Two, 41, {}, pages({newspaperPage(1, 20, 2, 40), "(41)"}), 1},
    {"down 2: several pages",
     Down,
     Two,
     100,
     {},
     pages({newspaperPage(1, 20, 2, 40), newspaperPage(41, 20, 2, 80), newspaperPage(81, 11, 2, 100)}),
     2},
    {"down 2: Esc at the first prompt", Down, Two, 100, Esc, newspaperPage(1, 20, 2, 40), 1},
    {"across 2: five", Across, Two, 5, {}, "(1,2)(3,4)(5)", 0},
    {"across 2: exactly one page", Across, Two, 40, {}, acrossPage(1, 40, 2), 0},
    {"across 2: one page plus one", Across, Two, 41, {}, pages({acrossPage(1, 40, 2), "(41)"}), 1},
    {"across 2: several pages",
     Across,
     Two,
     100,
     {},
     pages({acrossPage(1, 40, 2), acrossPage(41, 80, 2), acrossPage(81, 100, 2)}),
     2},
    {"across 2: Esc at the second prompt",
     Across,
     Two,
     100,
     {13, 27},
     pages({acrossPage(1, 40, 2), acrossPage(41, 80, 2)}),
     2},
    {"down 3: one", Down, Three, 1, {}, "(1)", 0},
    {"down 3: three", Down, Three, 3, {}, "(1,3)(2)", 0},
    {"down 3: six leave the right column empty", Down, Three, 6, {}, "(1,4)(2,5)(3,6)", 0},
    {"down 3: ten", Down, Three, 10, {}, "(1,5,9)(2,6,10)(3,7)(4,8)", 0},
    {"down 3: exactly one page", Down, Three, 60, {}, newspaperPage(1, 20, 3, 60), 0},
    {"down 3: one page plus one", Down, Three, 61, {}, pages({newspaperPage(1, 20, 3, 60), "(61)"}), 1},
    {"down 3: several pages",
     Down,
     Three,
     100,
     {},
     pages({newspaperPage(1, 20, 3, 60), newspaperPage(61, 14, 3, 100)}),
     1},
    {"down 3: Esc", Down, Three, 100, Esc, newspaperPage(1, 20, 3, 60), 1},
    {"across 3: four", Across, Three, 4, {}, "(1,2,3)(4)", 0},
    {"across 3: exactly one page", Across, Three, 60, {}, acrossPage(1, 60, 3), 0},
    {"across 3: one page plus one", Across, Three, 61, {}, pages({acrossPage(1, 60, 3), "(61)"}), 1},
    {"across 3: several pages",
     Across,
     Three,
     130,
     {},
     pages({acrossPage(1, 60, 3), acrossPage(61, 120, 3), acrossPage(121, 130, 3)}),
     2},
    {"across 3: Esc", Across, Three, 130, Esc, acrossPage(1, 60, 3), 1},
    {"down 5: five", Down, Five, 5, {}, "(1,3,5)(2,4)", 0},
    {"down 5: ten", Down, Five, 10, {}, "(1,4,7,10)(2,5,8)(3,6,9)", 0},
    {"down 5: exactly one page", Down, Five, 100, {}, newspaperPage(1, 20, 5, 100), 0},
    {"down 5: one page plus one", Down, Five, 101, {}, pages({newspaperPage(1, 20, 5, 100), "(101)"}), 1},
    {"down 5: several pages",
     Down,
     Five,
     250,
     {},
     pages({newspaperPage(1, 20, 5, 100), newspaperPage(101, 20, 5, 200), newspaperPage(201, 11, 5, 250)}),
     2},
    {"down 5: Esc", Down, Five, 250, Esc, newspaperPage(1, 20, 5, 100), 1},
    {"across 5: seven", Across, Five, 7, {}, "(1,2,3,4,5)(6,7)", 0},
    {"across 5: exactly one page", Across, Five, 100, {}, acrossPage(1, 100, 5), 0},
    {"across 5: one page plus one", Across, Five, 101, {}, pages({acrossPage(1, 100, 5), "(101)"}), 1},
    {"across 5: several pages",
     Across,
     Five,
     203,
     {},
     pages({acrossPage(1, 100, 5), acrossPage(101, 200, 5), acrossPage(201, 203, 5)}),
     2},
    {"across 5: Esc", Across, Five, 203, Esc, acrossPage(1, 100, 5), 1},
};

// Down the columns, a page is N div c + 1 lines high for the N entries still to come, but at most
// 20. With 100 entries in two columns, the first two pages take 40 each; the 20 left over get 20
// div 2 + 1 = 11 lines. The added line also applies when N divides evenly, so four entries in two
// columns stand as (1,4)(2)(3), and six in three columns leave the right column empty.
TEST_F(ColumnLayoutsTest, EntryOrderOnTheScreen) {
  for (const OrderCase& c : ScreenOrders) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = c.format;
    run.settings.pauseEachScreen = true;
    run.settings.dividerLines = true;
    setNumberedEntries(c.count);
    // Cases with prompts but no queued keys still run to their end, so an empty queue answers as a
    // key other than Esc.
    for (const int key : c.keys) pc.console.pushKey(key);
    EXPECT_EQ(entryOrder(screenOf(layoutOf(c.format))), c.order);
    // Also guards the exact fit: 40 entries in two columns must end without a prompt, while entry
    // 41 brings one.
    EXPECT_EQ(pc.console.keyReads, c.prompts);
  }
}

// A report never pauses: the whole listing is one page of height N div c + 1 (down the columns).
const OrderCase ReportOrders[] = {
    {"down 2", Down, Two, 100, {}, newspaperPage(1, 51, 2, 100), 0},
    {"down 3", Down, Three, 100, {}, newspaperPage(1, 34, 3, 100), 0},
    {"down 3: ten", Down, Three, 10, {}, "(1,5,9)(2,6,10)(3,7)(4,8)", 0},
    {"down 5", Down, Five, 250, {}, newspaperPage(1, 51, 5, 250), 0},
    {"across 2", Across, Two, 101, {}, acrossPage(1, 101, 2), 0},
    {"across 3", Across, Three, 100, {}, acrossPage(1, 100, 3), 0},
    {"across 5", Across, Five, 250, {}, acrossPage(1, 250, 5), 0},
};

TEST_F(ColumnLayoutsTest, EntryOrderOnAReport) {
  for (const OrderCase& c : ReportOrders) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = c.format;
    // Switched on although a report must not pause: the check that no key was read means something
    // only with this setting.
    run.settings.pauseEachScreen = true;
    run.settings.dividerLines = true;
    setNumberedEntries(c.count);
    pc.reports.clear();
    EXPECT_EQ(entryOrder(reportLines(reportOf(layoutOf(c.format)))), c.order);
    EXPECT_EQ(pc.console.keyReads, 0);
  }
}

// With no entries, two and five columns still write the line end that starts a listing, but no
// rule; three columns write nothing at all. The difference is expected behaviour here, so a common
// start for the three layouts would break this test.
TEST_F(ColumnLayoutsTest, NoEntries) {
  struct Case {
    const char* name;
    const Variant* variant;
    DisplayFormat format;
    const char* report;
  };
  const Case cases[] = {
      {"down 2", Down, Two, "\r\n"},
      {"across 2", Across, Two, "\r\n"},
      {"down 3 writes nothing", Down, Three, ""},
      {"across 3 writes nothing", Across, Three, ""},
      {"down 5", Down, Five, "\r\n"},
      {"across 5", Across, Five, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = c.format;
    setEntries({});
    pc.reports.clear();
    EXPECT_EQ(reportOf(layoutOf(c.format)), c.report);
  }
}

// Shown as " 4-07-91" and " 1:07p": the hour is on a 12-hour clock and the seconds are dropped.
const uint32_t April7 = dosDateTime(1991, 4, 7, 13, 7, 8);
// Covers two edges: the year 2005 is shown as " 5", filled with a space and not a zero, and the
// hour 0 as 12 with an "a".
const uint32_t Jan2 = dosDateTime(2005, 1, 2, 0, 5, 0);

// Three entries make two lines in either variant of the two-column layout: Down gives COMMAND and
// SUB, then README; Across gives COMMAND and README, then SUB. README brings an empty extension
// and a size of 0, SUB the directory mark in place of a size.
Scan sampleEntries() {
  return scanOf(
      {fileEntry("COMMAND.COM", 25307, April7), fileEntry("README", 0, Jan2), directoryEntry("SUB", April7)});
}

std::string padded(std::string text, size_t width) {
  // Longer text is left whole, where a bare resize would cut it. An expected line that is too long
  // then fails the comparison instead of matching by its first 80 characters.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

/// A two-column cell from its pieces; `size` is the size field with the spaces after it.
std::string twoColumnCell(const std::string& name, const std::string& ext, const std::string& size,
                          const std::string& date, const std::string& time) {
  // The cell is 1 + 8 + 4 + 1 + 9 + 8 + 1 + 6 = 38 characters wide, provided that size is passed
  // with nine characters, as "   25307 " is.
  return " " + padded(name, 8) + padded(ext, 4) + " " + size + date + " " + time;
}

const std::string Command2 = twoColumnCell("Command", ".COM", "   25307 ", " 4-07-91", " 1:07p");
const std::string Readme2 = twoColumnCell("Readme", "", "       0 ", " 1-02- 5", "12:05a");
// The directory mark stands at the right of the size field in the Down variant and at its left in
// Across; both forms keep the nine characters, so the date stays in its column.
const std::string Sub2Down = twoColumnCell("Sub", "", "   <Dir> ", " 4-07-91", " 1:07p");
const std::string Sub2Across = twoColumnCell("Sub", "", "<Dir>    ", " 4-07-91", " 1:07p");

TEST_F(ColumnLayoutsTest, TwoColumnReportIsPlainText) {
  struct Case {
    const char* name;
    const Variant* variant;
    std::string report;
  };
  const std::string rule = " " + std::string(78, '-');
  // The three spaces after the left cell are written even when no right cell follows, so the last
  // line ends in spaces. The rule has no line end after it.
  const Case cases[] = {
      {"down", Down, "\r\n" + Command2 + "   " + Sub2Down + "\r\n" + Readme2 + "   " + "\r\n" + rule},
      {"across", Across, "\r\n" + Command2 + "   " + Readme2 + "\r\n" + Sub2Across + "   " + "\r\n" + rule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = Two;
    // Dividers are on, yet the report has spaces in their place and a rule of plain hyphens.
    run.settings.dividerLines = true;
    run.scan = sampleEntries();
    pc.reports.clear();
    EXPECT_EQ(reportOf(listTwoColumns), c.report);
  }
}

/// A screen cell's expected text: the cell widened by one column before the date.
std::string widened(const std::string& cell) { return cell.substr(0, 23) + " " + cell.substr(23); }

TEST_F(ColumnLayoutsTest, TwoColumnScreenWithDividers) {
  struct Case {
    const char* name;
    const Variant* variant;
    std::string line1;
    std::string line2;
    int highlightRow;
    int highlightColumn;
  };
  const std::string divider = "\xB3";
  // The extra space goes in after 23 characters, where the size field ends, and makes the cell 39
  // wide. The divider then falls in column 40 and the right cell starts in 41 with a space, so the
  // name Sub begins in column 42, or in column 2 when it leads its line.
  const Case cases[] = {
      {"down", Down, widened(Command2) + divider + widened(Sub2Down), widened(Readme2) + divider, 2, 42},
      {"across", Across, widened(Command2) + divider + widened(Readme2), widened(Sub2Across) + divider, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = Two;
    run.settings.dividerLines = true;
    run.colours.directoryColour = 11;
    run.colours.background = 1;
    run.scan = sampleEntries();
    screenOf(listTwoColumns);
    // A listing starts with a line end, so row 1 stays empty and the first entries are on row 2.
    EXPECT_EQ(row(2), padded(c.line1, 80));
    EXPECT_EQ(row(3), padded(c.line2, 80));
    EXPECT_EQ(characterAt(40, 2), 179);
    EXPECT_EQ(characterAt(40, 3), 179);
    // The joint must meet the divider above it: 1 + 38 characters put it in column 40, and 39 more
    // reach column 79.
    const std::string rule = " " + std::string(39 - 1, '\xC4') + "\xC1" + std::string(39, '\xC4') + " ";
    EXPECT_EQ(row(4), rule);
    EXPECT_EQ(attributeAt(40, 4), makeAttribute(run.colours.foreground, run.colours.background));
    // The name and extension of the directory are highlighted, the spaces between them are not.
    const uint8_t highlighted = makeAttribute(11, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(attributeAt(c.highlightColumn + x, c.highlightRow), highlighted);
    EXPECT_EQ(attributeAt(c.highlightColumn + 3, c.highlightRow), 0x07);
    // SUB has no extension, but its four-column field is coloured all the same.
    for (int x = 8; x < 12; ++x) EXPECT_EQ(attributeAt(c.highlightColumn + x, c.highlightRow), highlighted);
    EXPECT_EQ(attributeAt(c.highlightColumn + 12, c.highlightRow), 0x07);
    EXPECT_EQ(pc.console.cursorRow(), 5);
    EXPECT_EQ(pc.console.cursorColumn(), 1);
  }
}

// Without dividers the screen uses the cells of the report, 38 wide with three spaces between
// them, and the rule has no joint.
TEST_F(ColumnLayoutsTest, TwoColumnScreenWithoutDividers) {
  run.settings.displayFormat = Two;
  run.scan = sampleEntries();
  screenOf(listTwoColumns);
  EXPECT_EQ(row(2), padded(Command2 + "   " + Sub2Down, 80));
  EXPECT_EQ(row(4), " " + std::string(78, '\xC4') + " ");
}

/// Three-column cells from their pieces: the left one starts with two spaces.
std::string threeColumnCell(const std::string& name, const std::string& ext, const std::string& size) {
  // 8 + 4 + 2 + 8 = 22 characters, the width that an empty cell has to fill on the screen.
  return padded(name, 8) + padded(ext, 4) + "  " + size;
}
const std::string Command3Left = "  " + threeColumnCell("Command", ".COM", "   25307");
const std::string Readme3Left = "  " + threeColumnCell("Readme", "", "       0");
const std::string Readme3 = threeColumnCell("Readme", "", "       0");
const std::string Sub3 = threeColumnCell("Sub", "", "   <Dir>");

TEST_F(ColumnLayoutsTest, ThreeColumnCells) {
  struct Case {
    const char* name;
    const Variant* variant;
    bool redirected;
    std::vector<std::string> lines;
  };
  // The divider is the third of five characters. After the left cell of 24 it falls in column 27;
  // the next cell takes columns 30 to 51, which puts the second divider in 54. The joints of
  // screenRule have to stand in the same two columns.
  const std::string sep = "  \xB3  ";
  const std::string gap(22, ' ');
  const std::string screenRule = " " + std::string(25, '\xC4') + "\xC1" + std::string(26, '\xC4') + "\xC1" +
                                 std::string(25, '\xC4') + " ";
  const std::string printedRule = "  " + std::string(76, '-');
  // With three entries the height is 3 div 3 + 1 = 2 lines, so SUB comes beside COMMAND and the
  // right column is empty. On the second line the screen fills the missing middle cell with 22
  // spaces to keep its divider in place; the report writes the two gaps alone.
  const Case cases[] = {
      {"down screen: dividers stand after empty cells",
       Down,
       false,
       {Command3Left + sep + Sub3 + sep, Readme3Left + sep + gap + sep, screenRule}},
      {"across screen", Across, false, {Command3Left + sep + Readme3 + sep + Sub3, screenRule}},
      {"down report: lines with empty cells end in spaces",
       Down,
       true,
       {Command3Left + "     " + Sub3 + "     ", Readme3Left + "     " + "     ", printedRule}},
      {"across report", Across, true, {Command3Left + "     " + Readme3 + "     " + Sub3, printedRule}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = Three;
    run.settings.dividerLines = true;
    run.scan = sampleEntries();
    if (c.redirected) {
      pc.reports.clear();
      // The line end at the start of the report makes an empty first line.
      std::vector<std::string> expected = {""};
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
      EXPECT_EQ(reportLines(reportOf(listThreeColumns)), expected);
    } else {
      screenOf(listThreeColumns);
      for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(row(static_cast<int>(i) + 2), padded(c.lines[i], 80)) << i;
      EXPECT_EQ(characterAt(27, 2), 179);
      EXPECT_EQ(characterAt(54, 2), 179);
    }
  }
}

/// A five-column cell: two spaces, name, extension and one space.
std::string fiveColumnCell(const std::string& name, const std::string& ext) {
  // 2 + 8 + 4 + 1 = 15 characters, so with one divider after each cell the columns repeat every
  // 16.
  return "  " + padded(name, 8) + padded(ext, 4) + " ";
}

// Five cells, four dividers and a last space make 5 * 15 + 4 + 1 = 80 characters. A full line thus
// wraps to the next row by itself, and a line end after it would leave an empty row between the
// lines.
TEST_F(ColumnLayoutsTest, FiveColumnScreenLinesWrapAfterColumn80) {
  struct Case {
    const char* name;
    const Variant* variant;
    std::vector<std::string> rows;
  };
  const std::string d = "\xB3";
  const std::string gap(15, ' ');
  auto e = [](int i) { return fiveColumnCell("E" + std::to_string(i), ""); };
  const std::string rule = " " + std::string(14, '\xC4') + "\xC1" + std::string(15, '\xC4') + "\xC1" +
                           std::string(15, '\xC4') + "\xC1" + std::string(15, '\xC4') + "\xC1" +
                           std::string(15, '\xC4') + " ";
  const Case cases[] = {
      {"down: empty cells keep the dividers in place",
       Down,
       {e(1) + d + e(3) + d + e(5) + d + gap + d + gap + " ", e(2) + d + e(4) + d, rule}},
      {"across", Across, {e(1) + d + e(2) + d + e(3) + d + e(4) + d + e(5) + " ", e(6) + d + e(7) + d, rule}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = Five;
    run.settings.dividerLines = true;
    // Both counts give two lines: five entries down the columns are 5 div 5 + 1 = 2 lines high,
    // seven across are one full line and two entries. That is why the cursor ends on row 5 in both
    // cases, below the two lines and the rule.
    setNumberedEntries(c.variant == Down ? 5 : 7);
    screenOf(listFiveColumns);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(row(static_cast<int>(i) + 2), padded(c.rows[i], 80)) << i;
    // Looks at the first line, which has all four dividers; the second one stops after its second
    // divider, in column 32.
    for (const int x : {16, 32, 48, 64}) EXPECT_EQ(characterAt(x, 2), 179) << x;
    EXPECT_EQ(pc.console.cursorRow(), 5);
  }
}

TEST_F(ColumnLayoutsTest, FiveColumnReportLinesAre79Characters) {
  struct Case {
    const char* name;
    const Variant* variant;
    int count;
    std::vector<std::string> lines;
  };
  auto e = [](int i) { return fiveColumnCell("E" + std::to_string(i), ""); };
  const std::string rule = "  " + std::string(76, '-');
  // A line of five entries is 5 * 15 + 4 = 79 characters. An empty cell adds just one space in a
  // report, so the first Down line, with three entries, is 3 * 15 + 4 = 49 long. Five entries
  // across must not bring an empty line before the rule.
  const Case cases[] = {
      {"down", Down, 5, {"", e(1) + " " + e(3) + " " + e(5) + " " + " ", e(2) + " " + e(4) + " ", rule}},
      {"across",
       Across,
       7,
       {"", e(1) + " " + e(2) + " " + e(3) + " " + e(4) + " " + e(5), e(6) + " " + e(7) + " ", rule}},
      {"across full line", Across, 5, {"", e(1) + " " + e(2) + " " + e(3) + " " + e(4) + " " + e(5), rule}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.variant = c.variant;
    run.settings.displayFormat = Five;
    run.settings.dividerLines = true;
    setNumberedEntries(c.count);
    pc.reports.clear();
    EXPECT_EQ(reportLines(reportOf(listFiveColumns)), c.lines);
  }
}

TEST_F(ColumnLayoutsTest, FiveColumnDirectoryHighlightIncludesTheLeadingSpaces) {
  run.settings.displayFormat = Five;
  run.colours.directoryColour = 11;
  run.colours.background = 1;
  setEntries({directoryEntry("SUB.D")});
  screenOf(listFiveColumns);
  EXPECT_EQ(row(2), padded(fiveColumnCell("Sub", ".D"), 80));
  const uint8_t highlighted = makeAttribute(11, 1);
  // The two leading spaces, the three letters of the name and the whole extension field, columns
  // 11 to 14, are coloured, though ".D" fills only two of those four.
  for (const int x : {1, 2, 3, 4, 5, 11, 12, 13, 14}) EXPECT_EQ(attributeAt(x, 2), highlighted) << x;
  // Columns 6 to 10 fill up the name field and 15 ends the cell; they keep the normal colour.
  for (const int x : {6, 10, 15}) EXPECT_EQ(attributeAt(x, 2), 0x07) << x;
}

TEST_F(ColumnLayoutsTest, ThreeColumnDirectoryHighlightSkipsTheFirstSpaceOfTheLeftCell) {
  run.settings.displayFormat = Three;
  run.colours.directoryColour = 11;
  run.colours.background = 1;
  setEntries({directoryEntry("SUB"), directoryEntry("TMP")});
  screenOf(listThreeColumns);
  const uint8_t highlighted = makeAttribute(11, 1);
  EXPECT_EQ(attributeAt(1, 2), 0x07);
  // Column 2 is the second leading space, 3 to 5 hold the name, and 11 to 14 the empty extension
  // field.
  for (const int x : {2, 3, 4, 5, 11, 14}) EXPECT_EQ(attributeAt(x, 2), highlighted) << x;
  EXPECT_EQ(attributeAt(6, 2), 0x07);
  // With a height of N div 3 + 1 = 1 line, entry 2 is the middle cell: its name alone is highlighted.
  EXPECT_EQ(row(2).substr(29, 3), "Tmp");
  EXPECT_EQ(attributeAt(29, 2), 0x07);
  // The middle cell starts in column 30, so its name is in 30 to 32 and its extension field in 38
  // to 41.
  for (const int x : {30, 32, 38, 41}) EXPECT_EQ(attributeAt(x, 2), highlighted) << x;
  EXPECT_EQ(attributeAt(33, 2), 0x07);
}

}  // namespace
}  // namespace dirka
