/*
 * Checks the column arithmetic that keeps the figures and the text between them from running into
 * one another. The right figure's column comes from a layout width and the figure's length, and
 * the middle text's column from its own length and the end of the left figure. A separate check
 * then tells whether that text still fits before the right figure.
 */
#include "output/figure_layout.h"

#include <gtest/gtest.h>

namespace dirka {
namespace {

struct RightFigureRow {
  const char* name;
  int w;
  int length;
  int column;
};

// The usual column is w - 3, and a longer figure moves left so that it ends no later than w + 9.
// With w = 65, 13 characters from column 62 end at 74, and 14 must start at 61 to end there too.
TEST(RightFigureColumn, MovesOnlyFiguresThatWouldReachTheLabel) {
  const RightFigureRow rows[] = {
      {"11 characters keep column 62", 65, 11, 62},
      {"13 characters still leave a blank before the label", 65, 13, 62},
      {"14 characters end one column before the label", 65, 14, 61},
      {"17 characters", 65, 17, 58},
      {"narrow layouts, 11 characters", 64, 11, 61},
      {"narrow layouts, 15 characters", 64, 15, 59},
  };
  for (const RightFigureRow& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rightFigureColumn(r.w, r.length), r.column);
  }
}

struct MiddleRow {
  const char* name;
  int length;
  int leftFigureEnd;
  int rightFigureStart;
  int column;
  bool fits;
};

// Centring on 80 columns puts 34 characters at (80 - 34) / 2 + 1 = 24. A left figure ending at 23
// pushes them to 25, which keeps one blank between. From column 29 they would run to 62, where the
// right figure starts, so they do not fit, while 27 characters from 34 end at 60 and do.
TEST(MiddleColumn, CentresUnlessTheLeftFigureReachesTheText) {
  const MiddleRow rows[] = {
      {"usual figures, 9 characters", 9, 18, 62, 36, true},
      {"usual figures, 34 characters", 34, 18, 62, 24, true},
      {"left figure to column 23, 34 characters", 34, 23, 62, 25, true},
      {"pushed against the right figure", 34, 27, 62, 29, false},
      {"pushed but still room", 27, 32, 62, 34, true},
  };
  for (const MiddleRow& r : rows) {
    SCOPED_TRACE(r.name);
    const int column = middleColumn(r.length, r.leftFigureEnd);
    EXPECT_EQ(column, r.column);
    EXPECT_EQ(fitsBefore(column, r.length, r.rightFigureStart), r.fits);
  }
}

}  // namespace
}  // namespace dirka
