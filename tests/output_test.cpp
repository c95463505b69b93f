// What each output does before its header: the screen's clears when the settings ask for it, the
// report's leaves the screen and the report as they are.

#include <gtest/gtest.h>

#include <string>

#include "output/report_output.h"
#include "output/screen_output.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

using OutputTest = PcTest;

TEST_F(OutputTest, OnlyTheScreenClearsAndOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool report;
    bool clearScreenFirst;
    bool cleared;
  };
  const Case cases[] = {
      {"screen, clear on", false, true, true},
      {"screen, clear off", false, false, false},
      {"report, clear on", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc = MemoryPc();
    pc.install();
    ASSERT_TRUE(run.report.open("R.TXT").ok());
    pc.console.grid().set(70, 3, TextCell{'@', 0x07});
    pc.console.moveCursor(5, 10);
    ScreenListingFacts facts;
    facts.clearScreenFirst = c.clearScreenFirst;
    ScreenOutput screen(facts);
    ReportOutput report(run.report);
    Output& out = c.report ? static_cast<Output&>(report) : screen;
    out.begin();
    EXPECT_EQ(characterAt(70, 3), c.cleared ? ' ' : '@');
    EXPECT_EQ(pc.console.cursorRow(), c.cleared ? 1 : 10);
    EXPECT_EQ(pc.console.cursorColumn(), c.cleared ? 1 : 5);
    EXPECT_TRUE(run.report.close(false).ok());
    EXPECT_EQ(pc.reports["R.TXT"], "");
  }
}

}  // namespace
}  // namespace dirka
