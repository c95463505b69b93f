/*
 * Checks pageCells, which lays out one page of a listing as lines of entry numbers, filled across
 * the lines or down the columns. Every case compares the lines whole, so their lengths count too:
 * a 0 is an empty cell that is still written, while a line that stops early has no cell there at
 * all.
 */
#include "listing/page_fill.h"

#include <gtest/gtest.h>

namespace dirka {
namespace {

TEST(PageFill, CellsOfAPageInTheOrderTheyAreWritten) {
  struct Case {
    const char* name;
    FillOrder order;
    int first;
    // The number of the last entry in the whole listing, not the size of this page: first 81 with
    // count 85 leaves five entries.
    int count;
    int columns;
    // 0 sets no limit.
    int pageLength;
    // The fewest cells in the last line: with 2, a lone entry gives {1, 0}.
    int shortestLastLine;
    PageLines lines;
  };
  const Case cases[] = {
      {"across: the last line is short", FillOrder::Across, 1, 7, 5, 0, 1, {{1, 2, 3, 4, 5}, {6, 7}}},
      {"across: a page holds columns x page length", FillOrder::Across, 5, 20, 2, 2, 1, {{5, 6}, {7, 8}}},
      {"down: empty cells inside the page are written",
       FillOrder::Down,
       1,
       5,
       5,
       0,
       1,
       {{1, 3, 5, 0, 0}, {2, 4}}},
      {"down: three columns always write the middle cell of the last line",
       FillOrder::Down,
       1,
       10,
       3,
       0,
       2,
       {{1, 5, 9}, {2, 6, 10}, {3, 7, 0}, {4, 8}}},
      {"down: one entry in three columns", FillOrder::Down, 1, 1, 3, 0, 2, {{1, 0}}},
      {"down: two columns end the last line after its entry",
       FillOrder::Down,
       1,
       4,
       2,
       0,
       1,
       {{1, 4}, {2, 0}, {3}}},
      {"down: a page of the page length's height",
       FillOrder::Down,
       41,
       100,
       2,
       20,
       1,
       {{41, 61}, {42, 62}, {43, 63}, {44, 64}, {45, 65}, {46, 66}, {47, 67}, {48, 68}, {49, 69}, {50, 70},
        {51, 71}, {52, 72}, {53, 73}, {54, 74}, {55, 75}, {56, 76}, {57, 77}, {58, 78}, {59, 79}, {60, 80}}},
      {"down: the last page shares out what is left",
       FillOrder::Down,
       81,
       85,
       2,
       20,
       1,
       {{81, 84}, {82, 85}, {83}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pageCells(c.order, c.first, c.count, c.columns, c.pageLength, c.shortestLastLine), c.lines);
  }
}

}  // namespace
}  // namespace dirka
