/*
 * Runs whole listings to a report on a 25-row screen and reads the layout that was picked
 * automatically from the number of entries on the fullest report line.
 */
#include <algorithm>
#include <string>

#include "support/listing_support.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

using AutoLayoutTest = PcTest;

/// The most entries that stand on one report line: 1, 2, 3 or 5 for the four layouts.
int entriesPerLine(const std::string& report) {
  // The order string has one bracket pair per line: "(1,3)(2)" counts 2, then 1, and gives 2.
  const std::string order = entryOrder(reportLines(report));
  int most = 0;
  int current = 0;
  for (const char c : order) {
    if (c == '(') current = 1;
    if (c == ',') ++current;
    if (c == ')') most = std::max(most, current);
  }
  return most;
}

TEST_F(AutoLayoutTest, EntryCountPicksTheLayoutOnA25RowScreen) {
  struct Case {
    int count;
    int perLine;
  };
  // The counts lie on both sides of each switch: 19 and 20, 41 and 42, 61 and 62.
  const Case cases[] = {{1, 1}, {19, 1}, {20, 2}, {41, 2}, {42, 3}, {61, 3}, {62, 5}, {200, 5}};
  for (const Variant* program : {&DownVariant, &AcrossVariant}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((program == &DownVariant ? "down, " : "across, ") + std::to_string(c.count));
      freshRun();
      run.variant = program;
      pc = MemoryPc(25);
      pc.install();
      for (int i = 1; i <= c.count; ++i) pc.addFile("C:\\E" + std::to_string(i), i);
      ASSERT_EQ(runWith({"}R.TXT"}), 0);
      EXPECT_EQ(entriesPerLine(pc.reports["R.TXT"]), c.perLine);
    }
  }
}

}  // namespace
}  // namespace dirka
