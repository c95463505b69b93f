// The console's text rules on the cell grid, and the grid's damage ranges and scroll count.

#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/memory_pc.h"

namespace dirka {
namespace {

// Googletest builds a new fixture for each test, so cursor, attribute and the list of scrolled-off
// rows start afresh every time. Columns and rows count from 1, with x before y.
class ConsoleTest : public ::testing::Test {
protected:
  std::string row(int y) const { return console.rowText(y); }
  uint8_t attributeAt(int x, int y) const { return console.grid().cell(x, y).attribute; }
  void expectCursor(int column, int row) const {
    EXPECT_EQ(console.cursorColumn(), column);
    EXPECT_EQ(console.cursorRow(), row);
  }
  /// Puts "row N" at the start of every row, without moving the cursor.
  void labelRows() {
    for (int y = 1; y <= console.rows(); ++y) {
      const std::string label = "row " + std::to_string(y);
      for (size_t i = 0; i < label.size(); ++i) {
        // The label index counts from 0 and grid columns from 1, hence the + 1. Writing to the
        // grid directly bypasses the cursor, so labelling row 25 cannot scroll.
        console.grid().set(static_cast<int>(i) + 1, y, TextCell{static_cast<uint8_t>(label[i]), 0x07});
      }
    }
  }

  MemoryConsole console{25};
};

TEST_F(ConsoleTest, TextLandsInTheCurrentAttributeAndWrapsAfterColumn80) {
  console.setAttribute(0x1E);
  // "a" fills column 79, "b" column 80, and "c" wraps to column 1 of row 4, leaving the cursor in
  // column 2. Strings from row() index from 0, so substr(78) begins at column 79.
  console.moveCursor(79, 3);
  console.writeText("abc");
  EXPECT_EQ(row(3).substr(78), "ab");
  EXPECT_EQ(row(4).substr(0, 2), "c ");
  EXPECT_EQ(attributeAt(80, 3), 0x1E);
  EXPECT_EQ(attributeAt(1, 4), 0x1E);
  expectCursor(2, 4);
}

TEST_F(ConsoleTest, CharacterInColumn80GoesToColumn1OfTheNextRow) {
  console.moveCursor(80, 3);
  console.writeText("z");
  // The wrap happens as soon as column 80 is filled, not when the next character arrives, so a
  // line of exactly 80 characters already leaves the cursor on the next row.
  expectCursor(1, 4);
}

TEST_F(ConsoleTest, CarriageReturnLineFeedAndBackspaceMoveTheCursor) {
  struct Case {
    const char* name;
    int column, row;
    std::string text;
    int endColumn, endRow;
  };
  const Case cases[] = {
      {"CR returns to column 1", 40, 6, "\r", 1, 6},
      {"LF moves down, column kept", 40, 6, "\n", 40, 7},
      {"CR LF", 40, 6, "\r\n", 1, 7},
      {"BS moves left", 40, 6, "\b", 39, 6},
      {"BS in column 1 stays", 1, 6, "\b", 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one console, so each sets its own starting position first.
    console.moveCursor(c.column, c.row);
    console.writeText(c.text);
    expectCursor(c.endColumn, c.endRow);
  }
}

TEST_F(ConsoleTest, BackspaceErasesNothing) {
  console.moveCursor(1, 2);
  // The backspace steps from column 3 to column 2, where "c" replaces "b". Text disappears only by
  // being overwritten.
  console.writeText("ab\bc");
  EXPECT_EQ(row(2).substr(0, 3), "ac ");
}

TEST_F(ConsoleTest, LineFeedOnTheBottomRowScrollsWithABlankRowInTheCurrentAttribute) {
  labelRows();
  console.setAttribute(0x1E);
  // Column 7 rather than 1 shows that a line feed keeps its column even when it scrolls.
  console.moveCursor(7, 25);
  console.writeText("\n");
  expectCursor(7, 25);
  ASSERT_EQ(console.scrolledOff.size(), 1u);
  // The blank after the number is part of the comparison: without it "row 1" would also match rows
  // 10 to 19.
  EXPECT_EQ(console.scrolledOff[0].substr(0, 6), "row 1 ");
  EXPECT_EQ(row(1).substr(0, 6), "row 2 ");
  EXPECT_EQ(row(24).substr(0, 6), "row 25");
  EXPECT_EQ(row(25), std::string(80, ' '));
  for (int x = 1; x <= 80; ++x) EXPECT_EQ(attributeAt(x, 25), 0x1E) << "column " << x;
}

// "x" fills the last cell and its wrap scrolls at once, carrying it up to row 24; "y" then lands
// in column 1 of the fresh bottom row. One scroll in all.
TEST_F(ConsoleTest, WrapOnTheBottomRowScrolls) {
  console.moveCursor(80, 25);
  console.writeText("xy");
  EXPECT_EQ(console.scrolledOff.size(), 1u);
  EXPECT_EQ(row(24).substr(79), "x");
  EXPECT_EQ(row(25).substr(0, 2), "y ");
  expectCursor(2, 25);
}

TEST_F(ConsoleTest, MoveCursorOutsideTheScreenIsIgnored) {
  struct Case {
    int column, row;
  };
  // Each of the first four pairs is just past one edge. The move must be dropped as a whole:
  // clamping {81, 5} to column 80, or taking only its valid row, would fail.
  const Case outside[] = {{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}};
  for (const Case& c : outside) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    console.moveCursor(10, 11);
    console.moveCursor(c.column, c.row);
    expectCursor(10, 11);
  }
  // The far corner is still accepted, so both limits are inclusive.
  console.moveCursor(80, 25);
  expectCursor(80, 25);
}

TEST_F(ConsoleTest, ClearScreenFillsSpacesInTheCurrentAttributeAndHomesTheCursor) {
  labelRows();
  console.setAttribute(0x1E);
  console.moveCursor(30, 12);
  console.clearScreen();
  for (int y = 1; y <= 25; ++y) {
    EXPECT_EQ(row(y), std::string(80, ' ')) << "row " << y;
    EXPECT_EQ(attributeAt(1, y), 0x1E);
    EXPECT_EQ(attributeAt(80, y), 0x1E);
  }
  expectCursor(1, 1);
}

TEST_F(ConsoleTest, ClearToEndOfRowStartsAtTheCursorAndKeepsIt) {
  console.moveCursor(1, 4);
  // Eighty characters fill row 4 and wrap the cursor to row 5, so it has to be moved back before
  // clearing.
  console.writeText(std::string(80, 'x'));
  console.setAttribute(0x4F);
  console.moveCursor(31, 4);
  console.clearToEndOfRow();
  EXPECT_EQ(row(4), std::string(30, 'x') + std::string(50, ' '));
  // Columns 1 to 30 keep the attribute they were written with; only the cleared cells, from the
  // cursor's own column on, take the current one.
  EXPECT_EQ(attributeAt(30, 4), 0x07);
  EXPECT_EQ(attributeAt(31, 4), 0x4F);
  EXPECT_EQ(attributeAt(80, 4), 0x4F);
  EXPECT_EQ(row(5), std::string(80, ' '));
  expectCursor(31, 4);
}

TEST(CellGridTest, DamageRangesCoverTheChangedColumnsOfEachRow) {
  CellGrid grid(25);
  // A new grid counts as wholly changed, columns 1 to 80 in every row. A range whose first column
  // is greater than its last is empty, which is how the checks below recognise an unchanged row.
  EXPECT_EQ(grid.damage(1).first, 1);
  EXPECT_EQ(grid.damage(25).last, 80);
  grid.clearDamage();
  for (int y = 1; y <= 25; ++y) EXPECT_GT(grid.damage(y).first, grid.damage(y).last) << "row " << y;

  // The higher column is set first, so the second write must extend the range to the left. It
  // becomes 5 to 9 and takes in the untouched columns 6 to 8, since a row holds a single range.
  grid.set(9, 3, TextCell{'a', 0x07});
  grid.set(5, 3, TextCell{'b', 0x07});
  grid.set(80, 4, TextCell{'c', 0x07});
  EXPECT_EQ(grid.damage(3).first, 5);
  EXPECT_EQ(grid.damage(3).last, 9);
  EXPECT_EQ(grid.damage(4).first, 80);
  EXPECT_EQ(grid.damage(4).last, 80);
  EXPECT_GT(grid.damage(2).first, grid.damage(2).last);
}

TEST(CellGridTest, RewritingACellWithTheSameBytesIsNoDamage) {
  CellGrid grid(25);
  grid.set(5, 3, TextCell{'a', 0x1E});
  grid.clearDamage();
  grid.set(5, 3, TextCell{'a', 0x1E});
  EXPECT_GT(grid.damage(3).first, grid.damage(3).last);
  // The character is the same and only the attribute differs, so both bytes must be compared.
  grid.set(5, 3, TextCell{'a', 0x9E});
  EXPECT_EQ(grid.damage(3).first, 5);
}

TEST(CellGridTest, PositionsOffTheGridAreIgnored) {
  CellGrid grid(25);
  grid.clearDamage();
  // Linear positions count from 0 along the rows, 80 to a row: 2000 is the first one past a 25-row
  // grid, and 1999 is column 80 of row 25.
  grid.setLinear(-1, TextCell{'x', 0x07});
  grid.setLinear(25 * 80, TextCell{'x', 0x07});
  grid.setLinear(30 * 80, TextCell{'x', 0x07});
  for (int y = 1; y <= 25; ++y) EXPECT_GT(grid.damage(y).first, grid.damage(y).last) << "row " << y;
  grid.setLinear(25 * 80 - 1, TextCell{'x', 0x07});
  EXPECT_EQ(grid.cell(80, 25).character, 'x');
}

TEST(CellGridTest, ScrollsAreCountedAndMoveTheDamageUp) {
  CellGrid grid(25);
  // Set before clearDamage, "k" is unchanged content: two scrolls take it from row 3 to row 1
  // without damage. "d" is set afterwards, so its damage travels with it from row 5 to row 3.
  grid.set(1, 3, TextCell{'k', 0x07});
  grid.clearDamage();
  grid.set(7, 5, TextCell{'d', 0x07});
  grid.scrollUp(TextCell{' ', 0x1E});
  grid.scrollUp(TextCell{' ', 0x1E});
  EXPECT_EQ(grid.pendingScrolls(), 2);
  EXPECT_EQ(grid.cell(1, 1).character, 'k');
  EXPECT_GT(grid.damage(1).first, grid.damage(1).last);
  EXPECT_EQ(grid.cell(7, 3).character, 'd');
  EXPECT_EQ(grid.damage(3).first, 7);
  EXPECT_EQ(grid.damage(3).last, 7);
  EXPECT_EQ(grid.damage(25).first, 1);
  EXPECT_EQ(grid.damage(25).last, 80);
  // Row 24 came in blank with the first scroll and row 25 with the second, so both are damaged
  // across their full width.
  EXPECT_EQ(grid.damage(24).first, 1);
  EXPECT_EQ(grid.cell(1, 25).attribute, 0x1E);
  grid.clearDamage();
  // Clearing the damage also resets the scroll count, so both must be read before the call.
  EXPECT_EQ(grid.pendingScrolls(), 0);
}

}  // namespace
}  // namespace dirka
