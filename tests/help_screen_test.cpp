// The help screen: where it is asked for, what it shows row by row, and its exit code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "core/directories.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// Every screen row is padded with spaces to 80 columns, so only the right end is cut. Leading
// spaces stay and are compared, and an all-blank row becomes "".
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The screen from row 2 on, as the user reads it.
const std::vector<std::string> ExpectedRows = {
    "",
    "                          Screen  Display  Options",
    "                          ------------------------",
    "      (1) - (one file per line)  .......  name, attr, size, date, time",
    "      (2) - (two       \"    \" )  .......  name, size, date, time",
    "      (3) - (three     \"    \" )  .......  name, size,",
    "      (5) - (five      \"    \" )  .......  name",
    "",
    "      (4) - (Auto Format  Sel )  .......  selects best display format",
    "      (6) - (Summary Only Rpt )  .......  shows only Summary report",
    "",
    "      Sort Options            Toggle  Options            Configure Options",
    "      ------------      ----------------------------     -----------------",
    "      (N)ame           (P)ause           Screen full     (K)    Setup menu",
    "      (D)ate           (C)lear         Screen  first     (X)    Alarm menu",
    "      (T)ime           (I)nclude    Copyright notice",
    "      (S)ize           (R)everse      Sort direction",
    "      (E)xtension",
    "      (A)ttribute       NOTE       use  '}' for printer output",
    "      (O)ff             IE         DIRKA }prn <enter>",
    "",
    "         Usage: DIRKA  [path \\ filespec]  [/options]  [}device] <enter>",
    "",
};

class HelpScreenTest : public PcTest {};

// The letter may stand behind others (/1SH) or between them (-r?x), and other arguments may come
// first. Each case begins a fresh run on a new machine, so the rows read cannot be left over from
// the case before.
TEST_F(HelpScreenTest, AskedForAnywhereInAnOptionArgumentInEitherCase) {
  const std::vector<std::vector<std::string>> cases = {
      {"/?"}, {"-h"}, {"-H"}, {"/1SH"}, {"C:\\", "/n", "-r?x"}, {"}R.TXT", "/2", "/h"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    freshRun();
    pc = MemoryPc();
    pc.install();
    EXPECT_EQ(runWith(args), 1);
    EXPECT_EQ(trimmed(row(3)), ExpectedRows[1]);
    EXPECT_EQ(trimmed(row(23)), ExpectedRows[21]);
  }
}

TEST_F(HelpScreenTest, ShowsEighteenLinesAtTheirRows) {
  // Text from before the run must not show through: the blank entries of ExpectedRows have to come
  // back empty.
  pc.console.writeText("old text");

  EXPECT_EQ(runWith({"/?"}), 1);

  // Entry i belongs to screen row i + 2, so the 23 entries cover rows 2 to 24, and 18 of them hold
  // text.
  for (size_t i = 0; i < ExpectedRows.size(); ++i) {
    SCOPED_TRACE(i + 2);
    EXPECT_EQ(trimmed(row(static_cast<int>(i) + 2)), ExpectedRows[i]);
  }
}

TEST_F(HelpScreenTest, TitleStandsInColumnsSixToSeventyFourInTheReversedColours) {
  EXPECT_EQ(runWith({"-?"}), 1);

  const std::string title = "  DIRKA-QX  HELP  REFERENCE " + std::string(BuiltInNotice);
  // Columns 6 to 74 are 69 cells, which with 5 blanks before and 6 after make up the 80 of the
  // row.
  ASSERT_EQ(title.size(), 69u);
  EXPECT_EQ(row(1), std::string(5, ' ') + title + std::string(6, ' '));
  for (int x = 6; x <= 74; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(attributeAt(x, 1), 0x70);
  }
  // The cells on either side of the title keep the normal 0x07, so the reversed colour must not
  // spill over.
  EXPECT_EQ(attributeAt(5, 1), 0x07);
  EXPECT_EQ(attributeAt(75, 1), 0x07);
}

TEST_F(HelpScreenTest, NothingIsOpenedOrChanged) {
  pc.addDirectory("C:\\WORK");
  pc.setCurrent('C', "WORK");

  // The device and the path come before the help option, yet neither may take effect: no report is
  // opened and the current directory stays.
  EXPECT_EQ(runWith({"}R.TXT", "C:\\", "/?"}), 1);

  EXPECT_TRUE(pc.reports.empty());
  EXPECT_EQ(getCurrentDirectory(), "C:\\WORK");
  EXPECT_TRUE(pc.console.sounds.empty());
}

}  // namespace
}  // namespace dirka
