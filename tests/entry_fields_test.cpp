/*
 * Checks the text pieces from which a listing line is built: name and extension, attribute
 * letters, date and time, and the highlight of directories. The splitting, date and time functions
 * return strings that are compared directly, while the writing functions are run against an Output
 * and judged by the captured report text or by the screen cells. The expected strings include
 * their padding blanks, because the pieces have to line up in columns.
 */
#include "listing/entry_fields.h"

#include "support/listing_fixture.h"

namespace dirka {
namespace {

using EntryFieldsTest = ListingTest;

// The name piece has no padding, but the extension piece is four characters with its dot, so ".B"
// gains two blanks and a name with no dot gets four. Upper-case names win over the initial
// capital, and the extension follows its own flag. A first character that is a digit stays as it
// is and the letters after it remain small: "1ST" becomes "1st".
TEST_F(EntryFieldsTest, NameAndExtensionInTheCaseTheSettingsAsk) {
  struct Case {
    const char* name;
    const char* entryName;
    bool upperCaseNames;
    bool initialCapital;
    bool upperCaseExtensions;
    const char* displayName;
    const char* displayExt;
  };
  const Case cases[] = {
      {"defaults", "COMMAND.COM", false, true, true, "Command", ".COM"},
      {"no dot", "README", false, true, true, "Readme", "    "},
      {"one-letter extension", "A.B", false, true, true, "A", ".B  "},
      {"digit first", "1ST.TXT", false, true, true, "1st", ".TXT"},
      {"no initial capital", "COMMAND.COM", false, false, true, "command", ".COM"},
      {"lower-case extension", "COMMAND.COM", false, false, false, "command", ".com"},
      {"upper-case names ignore initial capital", "COMMAND.COM", true, false, true, "COMMAND", ".COM"},
      {"signs and codes above 127 stay", "A_\x8E$B.X1", false, true, false, "A_\x8E$b", ".x1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayPieces pieces = splitDisplayName(fileEntry(c.entryName, 0));
    // Changes the pieces in place, so the split has to come first and the checks below see the
    // result.
    applyNameCase(pieces, NameCase{c.upperCaseNames, c.initialCapital, c.upperCaseExtensions});
    EXPECT_EQ(pieces.displayName, c.displayName);
    EXPECT_EQ(pieces.displayExt, c.displayExt);
  }
}

TEST_F(EntryFieldsTest, InitialCapitalComesFromTheSettingsBlockOnly) {
  run.settingsBlock.initialCapital = 0;
  // The working settings are put at their defaults and the flag is cleared in the block alone, so
  // a small "m" shows that nameCaseOf read the block.
  run.settings = WorkingSettingsRecord{};
  DisplayPieces pieces = splitDisplayName(fileEntry("MIXED", 0));
  applyNameCase(pieces, nameCaseOf(run.settings, run.settingsBlock));
  EXPECT_EQ(pieces.displayName, "mixed");
}

// Letters come in the order A, H, R, S and close up to the left, with blanks filling the five
// columns: 0x21 gives "AR   ", with no gap for the absent H. The directory, volume label and 0x80
// bits have no letter, so 0x3F prints the same as 0x27.
TEST_F(EntryFieldsTest, AttributeLettersFillFiveColumns) {
  struct Case {
    uint8_t attribute;
    const char* expected;
  };
  const Case cases[] = {{0x21, "AR   "}, {0x27, "AHRS "}, {0x80, "     "},
                        {0x10, "     "}, {0x08, "     "}, {0x3F, "AHRS "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    pc.reports.clear();
    EXPECT_EQ(reportOf([&](Output& out) { writeAttributeLetters(out, fileEntry("X", 0, 0, c.attribute)); }),
              c.expected);
  }
}

TEST_F(EntryFieldsTest, DatePieces) {
  struct Case {
    const char* name;
    uint32_t dateTime;
    const char* monthName;
    const char* numeric;
  };
  // Shifts the fields together unchecked, so that months 0, 13 and 15 and day 0 can be put into a
  // date. The time half stays zero.
  const auto packed = [](int year, int month, int day) {
    return static_cast<uint32_t>(((year - 1980) << 25) | (month << 21) | (day << 16));
  };
  const Case cases[] = {
      {"April is Apl", dosDateTime(1991, 4, 7), "Apl 07-91", " 4-07-91"},
      {"two-digit month", dosDateTime(1989, 12, 31), "Dec 31-89", "12-31-89"},
      {"year 2000", dosDateTime(2000, 1, 1), "Jan 01- 0", " 1-01- 0"},
      {"year 2005", dosDateTime(2005, 10, 9), "Oct 09- 5", "10-09- 5"},
      {"year 2107", dosDateTime(2107, 6, 15), "Jun 15- 7", " 6-15- 7"},
      {"month 0", packed(1991, 0, 5), "??? 05-91", " 0-05-91"},
      {"damaged month 13", packed(1991, 13, 5), "Jan 05-91", "13-05-91"},
      {"damaged month 15", packed(1991, 15, 5), "Mar 05-91", "15-05-91"},
      {"day 0", packed(1991, 3, 0), "Mar 00-91", " 3-00-91"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monthNameDate(c.dateTime), c.monthName);
    EXPECT_EQ(numericDate(c.dateTime), c.numeric);
  }
}

// Seconds appear in the long form under the time and date keys, and the short form takes no key
// and leaves them out. Hour 0 shows as 12 am and hours above 12 lose 12, so a damaged hour 25
// becomes "13:00 pm". The seconds field counts in twos: its largest value, 31, prints as 62.
TEST_F(EntryFieldsTest, TimePieces) {
  struct Case {
    const char* name;
    uint32_t dateTime;
    SortKey sortKey;
    const char* longTime;
    const char* shortTime;
  };
  const Case cases[] = {
      {"afternoon", dosDateTime(1991, 4, 7, 13, 7, 8), SortKey::Name, " 1:07 pm", " 1:07p"},
      {"seconds under the time key", dosDateTime(1991, 4, 7, 13, 7, 8), SortKey::Time, " 1:07:08 pm",
       " 1:07p"},
      {"seconds under the date key", dosDateTime(1991, 4, 7, 9, 5, 58), SortKey::Date, " 9:05:58 am",
       " 9:05a"},
      {"no seconds under the size key", dosDateTime(1991, 4, 7, 9, 5, 58), SortKey::Size, " 9:05 am",
       " 9:05a"},
      {"just after midnight", dosDateTime(1991, 4, 7, 0, 5), SortKey::Name, "12:05 am", "12:05a"},
      {"noon", dosDateTime(1991, 4, 7, 12, 0), SortKey::Name, "12:00 pm", "12:00p"},
      {"before midnight", dosDateTime(1991, 4, 7, 23, 59), SortKey::Name, "11:59 pm", "11:59p"},
      {"damaged hour 25", static_cast<uint32_t>(25 << 11), SortKey::Name, "13:00 pm", "13:00p"},
      {"odd seconds field 62", static_cast<uint32_t>(31), SortKey::Time, "12:00:62 am", "12:00a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(longTime(c.dateTime, c.sortKey), c.longTime);
    EXPECT_EQ(shortTime(c.dateTime), c.shortTime);
  }
}

TEST_F(EntryFieldsTest, DirectoryPiecesAreHighlightedOnlyOnTheScreen) {
  ScreenOutput screen(ScreenListingFacts{.colours = Colours{7, 1, 11}});
  writeNamePiece(screen, "Sub", directoryEntry("SUB"));
  writeNamePiece(screen, "File", fileEntry("FILE", 1));
  EXPECT_EQ(row(1).substr(0, 7), "SubFile");
  EXPECT_EQ(attributeAt(1, 1), makeAttribute(11, 1));
  // Column 4 is the F of "File", right after the three letters of "Sub". Its 0x07 shows that the
  // directory's highlight did not carry over to the next piece.
  EXPECT_EQ(attributeAt(4, 1), 0x07);
  EXPECT_EQ(reportOf([](Output& out) { writeNamePiece(out, "Sub", directoryEntry("SUB")); }), "Sub");
}

}  // namespace
}  // namespace dirka
