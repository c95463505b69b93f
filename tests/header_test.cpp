// The listing header: the title bar of the screen's output, the banner and directory line of the
// report's, and the printer check before either.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "core/settings.h"
#include "dirdata/path_analysis.h"
#include "output/channels.h"
#include "output/report_output.h"
#include "output/screen_output.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

// The prefix is 12 characters long and the title must fill 53 columns (14 to 66), so BuiltInNotice
// has to be 41 characters. A notice of another length breaks the screen tests that compare 53
// characters.
const std::string Title = " DIRKA-QX  -" + std::string(BuiltInNotice);
// The report's expected text uses BannerNotice, although headerOnReport puts BuiltInNotice in the
// facts: the two outputs word the notice differently on purpose of these tests, so keep the
// constants apart.
const std::string Banner = "DIRKA-QX directory utility - " + std::string(BannerNotice);

class HeaderTest : public PcTest {
protected:
  // Writes the header alone to a report file, as the run does after the layout choice.
  std::string headerOnReport(int16_t format, bool notice, std::string_view displayPath = "C:\\WORK\\*.TXT") {
    // The header goes straight to an opened report, without a command line or a listing, so the
    // returned text is the header and nothing else.
    EXPECT_EQ(run.report.open("R.TXT"), Status());
    ReportOutput out(run.report);
    out.header(HeaderFacts{notice, DisplayFormat{format}, BuiltInNotice, displayPath});
    EXPECT_TRUE(run.report.close(false).ok());
    return pc.reports["R.TXT"];
  }
};

// Both cases expect the same characters; only the attribute differs. Turning the notice off
// therefore leaves the title in the cells, black on black, rather than leaving it out.
TEST_F(HeaderTest, TitleOnTheScreenIsDrawnInColumnsFourteenToSixtySix) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    uint8_t attribute;
  };
  // DirectoryColour 8 on background 0: the notice gives colour 9, no notice the invisible 0 on 0.
  const Case cases[] = {{"notice on", {"/1I"}, 0x09}, {"notice off", {"/1"}, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    pc = MemoryPc();
    pc.install();
    EXPECT_EQ(runWith(c.args), 0);
    EXPECT_EQ(row(1).substr(13, 53), Title);
    for (int x = 14; x <= 66; ++x) {
      SCOPED_TRACE(x);
      ASSERT_EQ(attributeAt(x, 1), c.attribute);
    }
    // The cells on either side, columns 13 and 67, keep attribute 0x07, which shows that the
    // title's colour does not spill past its 53 columns.
    EXPECT_EQ(characterAt(13, 1), ' ');
    EXPECT_EQ(attributeAt(13, 1), 0x07);
    EXPECT_EQ(attributeAt(67, 1), 0x07);
  }
}

TEST_F(HeaderTest, TitleStandsOnTheCursorRowAndTheCursorGoesBelowIt) {
  // The cursor stops in row 3 behind "three", which fills columns 1 to 5. The title starts at
  // column 14, so it shares the row without overwriting that word.
  pc.console.writeText("one\r\ntwo\r\nthree");
  ScreenOutput out(ScreenListingFacts{});
  out.header(HeaderFacts{false, DisplayFormat::OnePerLine, BuiltInNotice, "C:\\WORK\\*.*"});
  EXPECT_EQ(row(3).substr(0, 5), "three");
  EXPECT_EQ(row(3).substr(13, 53), Title);
  EXPECT_EQ(pc.console.cursorRow(), 4);
  EXPECT_EQ(pc.console.cursorColumn(), 1);
}

TEST_F(HeaderTest, ReportHeaderForEveryDisplayFormat) {
  struct Case {
    int16_t format;
    bool notice;
    std::string expected;
  };
  const std::string directory = "Directory of  C:\\WORK\\*.TXT\r\n";
  // Formats 1 and 2 indent by one space, 3 and 5 by two, and 4, 6 and 10 have an empty line
  // instead of the directory line. The notice adds the banner and an empty line in front. Format 4
  // stands apart from 6 and 10 only there: its banner is indented by two spaces, theirs by one.
  const Case cases[] = {
      {1, false, " " + directory},
      {2, false, " " + directory},
      {3, false, "  " + directory},
      {5, false, "  " + directory},
      {4, false, "\r\n"},
      {6, false, "\r\n"},
      {10, false, "\r\n"},
      {1, true, " " + Banner + "\r\n\r\n " + directory},
      {2, true, " " + Banner + "\r\n\r\n " + directory},
      {3, true, "  " + Banner + "\r\n\r\n  " + directory},
      {5, true, "  " + Banner + "\r\n\r\n  " + directory},
      {4, true, "  " + Banner + "\r\n\r\n\r\n"},
      {6, true, " " + Banner + "\r\n\r\n\r\n"},
      {10, true, " " + Banner + "\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + (c.notice ? " with notice" : ""));
    freshRun();
    pc.reports.clear();
    EXPECT_EQ(headerOnReport(c.format, c.notice), c.expected);
  }
}

TEST_F(HeaderTest, ReportOfARunStartsWithTheHeaderAndABlankLine) {
  EXPECT_EQ(runWith({"/1", "}R.TXT"}), 0);
  // Built after the run, because the run is what fills in displayPath.
  const std::string expected = " Directory of  " + run.path.displayPath + "\r\n\r\n";
  EXPECT_EQ(pc.reports["R.TXT"].substr(0, expected.size()), expected);
}

TEST_F(HeaderTest, ControlCharactersOfTheDisplayPathAreShownAsQuestionMarks) {
  // Each control byte becomes one question mark, so CR and LF give two and the path cannot break
  // the line. The final CR LF is the header's own.
  EXPECT_EQ(headerOnReport(1, false, "C:\\A\x1b[2J\r\n*.*"), " Directory of  C:\\A?[2J??*.*\r\n");
}

TEST_F(HeaderTest, PrinterStatusDecidesWhetherTheListingIsPrinted) {
  struct Case {
    uint8_t status;
    bool ready;
  };
  // The rows fit one rule: ready when (status & 0xB0) == 0x90. 0xDF gives 0x90 and is ready; 0xB0
  // and 0xF0 give 0xB0 and are not; 0x80 lacks 0x10, and 0x50 lacks 0x80.
  const Case cases[] = {{0x90, true},  {0xD0, true},  {0x98, true},  {0xDF, true},
                        {0x10, false}, {0xB0, false}, {0x80, false}, {0x00, false},
                        {0xF0, false}, {0x50, false}, {0x08, false}, {0x30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    freshRun();
    pc = MemoryPc();
    pc.install();
    pc.console.moveCursor(1, 2);
    pc.printer = c.status;
    EXPECT_EQ(runWith({"/1", "}PRN"}), c.ready ? 0 : exitCode(ExitStatus::ErrorReport));
    const std::string& printed = pc.reports["PRN"];
    if (c.ready) {
      EXPECT_EQ(errorNumber(run.errorCode), 0);
      EXPECT_EQ(printed.substr(0, 15), " Directory of  ");
    } else {
      EXPECT_EQ(errorNumber(run.errorCode), 300);
      EXPECT_EQ(printed, "");
      // The cursor started in row 2 and the error report begins with three empty lines, rows 2 to
      // 4, so the number stands in row 5.
      EXPECT_EQ(row(5).substr(0, 12), " Error # 300");
      EXPECT_EQ(row(6).substr(0, 17 + run.path.expandedPath.size()),
                " Printer fault - " + run.path.expandedPath);
      EXPECT_TRUE(pc.reportAbandoned);
    }
  }
}

TEST_F(HeaderTest, OnlyPrnInUpperOrLowerCaseIsChecked) {
  struct Case {
    std::string device;
    bool checked;
  };
  const Case cases[] = {{"PRN", true},   {"prn", true},   {"Prn", false},
                        {"LPT1", false}, {"lpt2", false}, {"R.TXT", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    freshRun();
    pc = MemoryPc();
    pc.install();
    // Not ready by the table above, so a device that is checked must end in error 300, while an
    // unchecked one still receives its listing.
    pc.printer = 0x10;
    EXPECT_EQ(runWith({"/1", "}" + c.device}), c.checked ? exitCode(ExitStatus::ErrorReport) : 0);
    EXPECT_EQ(errorNumber(run.errorCode), c.checked ? 300 : 0);
    EXPECT_EQ(pc.reports[c.device].empty(), c.checked);
  }
}

// The printer is asked for the last device argument even when a later argument put the listing
// back on the screen: a printer that is not ready then ends a screen listing too.
TEST_F(HeaderTest, APrinterNamedBeforeALaterArgumentIsStillChecked) {
  pc.printer = 0x10;
  EXPECT_EQ(runWith({"}PRN", "/1"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(errorNumber(run.errorCode), 300);
  // The later argument leaves the device field empty, so this field alone cannot tell whether a
  // printer was named and has to be asked.
  EXPECT_FALSE(run.commandLine.device.has_value());
  EXPECT_TRUE(pc.reports.empty());
}

// The screen is cleared before the printer is asked: the error report of a printer that is not
// ready then stands at the top of the cleared screen.
TEST_F(HeaderTest, TheScreenIsClearedBeforeThePrinterCheck) {
  pc.printer = 0x10;
  // A marker outside the text of the error report: only clearing the screen removes it. Without
  // clearing, the report would start at the cursor in row 10 and put its number in row 13 instead
  // of row 4.
  pc.console.grid().set(70, 3, TextCell{'@', 0x07});
  pc.console.moveCursor(1, 10);
  EXPECT_EQ(runWith({"}PRN", "/1"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(characterAt(70, 3), ' ');
  EXPECT_EQ(row(4).substr(0, 12), " Error # 300");
}

}  // namespace
}  // namespace dirka
