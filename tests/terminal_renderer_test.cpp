#include "platform/host/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_escapes.h"

namespace dirka {
namespace {

void put(CellGrid& grid, int x, int y, std::string_view text, uint8_t attribute = 0x07) {
  for (char c : text) grid.set(x++, y, TextCell{static_cast<uint8_t>(c), attribute});
}

// A 5-row grid on the bottom of a terminal whose row 3 is grid row 1.
struct Drawn {
  CellGrid grid{5};
  TerminalRenderer renderer{3, 80, true};
  Drawn() { renderer.adopt(grid); }
  std::string render(int column, int row) { return readableEscapes(renderer.render(grid, column, row)); }
};

TEST(TerminalRenderer, SendsOnlyChangedCellsWithSgrOnChange) {
  Drawn d;
  put(d.grid, 2, 1, "AB");
  put(d.grid, 4, 1, "C", 0x70);
  put(d.grid, 10, 2, "D");
  EXPECT_EQ(d.render(11, 2), "\\e[3;2H\\e[0mAB\\e[0;7mC\\e[4;10H\\e[0mD");
  // Nothing changed: only the cursor is checked, and it is already there.
  EXPECT_EQ(d.render(11, 2), "");
  // Rewriting a cell with the same value sends nothing; a new value is sent without a new SGR.
  put(d.grid, 2, 1, "AX");
  EXPECT_EQ(d.render(1, 5), "\\e[3;3HX\\e[7;1H");
}

TEST(TerminalRenderer, ReplaysScrollsAsLineFeedsOnTheBottomRow) {
  Drawn d;
  put(d.grid, 1, 5, "last", 0x70);
  d.render(1, 5);
  d.grid.scrollUp(TextCell{' ', 0x07});
  d.grid.scrollUp(TextCell{' ', 0x07});
  put(d.grid, 1, 5, "new");
  // The shifted row is already on the terminal; the blank rows scrolled in need nothing.
  EXPECT_EQ(d.render(4, 5), "\\e[0m\\n\\nnew");
}

TEST(TerminalRenderer, ClipsRowsToANarrowTerminal) {
  CellGrid grid(2);
  TerminalRenderer renderer(1, 6, true);
  renderer.adopt(grid);
  put(grid, 3, 1, "abcdefgh");
  EXPECT_EQ(readableEscapes(renderer.render(grid, 79, 1)), "\\e[1;3H\\e[0mabcd\\e[1;6H");
}

TEST(TerminalRenderer, DrawsInvisibleCellsBlank) {
  Drawn d;
  put(d.grid, 1, 1, "NOTICE", 0x11);
  EXPECT_EQ(d.render(7, 1), "\\e[3;1H\\e[0;44m      ");
}

TEST(TerminalRenderer, RedrawsRowsItDoesNotKnow) {
  CellGrid grid(3);
  TerminalRenderer renderer(1, 80, true);
  grid.fillRow(1, TextCell{0, 0x07});
  renderer.adopt(grid, 2);
  // A blank written over the shell's text is sent; the same blank on a known row is not.
  grid.set(1, 1, TextCell{' ', 0x07});
  grid.set(1, 2, TextCell{' ', 0x07});
  EXPECT_EQ(readableEscapes(renderer.render(grid, 1, 3)), "\\e[1;1H\\e[0m \\e[3;1H");
}

TEST(TerminalRenderer, WritesCodePage437AsUtf8) {
  Drawn d;
  d.grid.set(1, 1, TextCell{0xC4, 0x07});
  d.grid.set(2, 1, TextCell{0x01, 0x07});
  EXPECT_EQ(d.render(3, 1), "\\e[3;1H\\e[0m\u2500\u263A");
}

TEST(TerminalRenderer, LeavesTheCursorBelowTheLastUsedRow) {
  Drawn d;
  EXPECT_EQ(readableEscapes(d.renderer.leave(2, 5)), "\\e[0m\\e[5;1H");
  EXPECT_EQ(readableEscapes(d.renderer.leave(5, 5)), "\\e[0m\\e[7;1H\\n");
}

// Before a clear the rows holding text go into the scrollback: line feeds on the bottom row,
// as many as the last row with text (the shell's rows above the grid count) is from the top.
TEST(TerminalRenderer, ScrollsTheRowsWithTextIntoTheScrollback) {
  Drawn d;
  put(d.grid, 1, 2, "old");
  d.render(4, 2);
  EXPECT_EQ(readableEscapes(d.renderer.scrollAway(5)), "\\e[7;1H\\n\\n\\n\\n");
  // The terminal is blank now: the cleared grid needs no cell.
  d.grid.fillRow(2, TextCell{' ', 0x07});
  EXPECT_EQ(d.render(1, 1), "\\e[3;1H");

  CellGrid grid(3);
  TerminalRenderer renderer(1, 80, true);
  renderer.adopt(grid, 3);
  EXPECT_EQ(readableEscapes(renderer.scrollAway(3)), "\\e[0m\\e[3;1H\\n\\n") << "the shell's two rows";
  EXPECT_EQ(readableEscapes(renderer.scrollAway(3)), "") << "nothing left to scroll";
}

TEST(TerminalRenderer, ShowsTheBottomRowsOnATerminalShorterThanTheGrid) {
  Drawn d;
  put(d.grid, 1, 1, "hidden");
  put(d.grid, 1, 4, "shown");
  d.renderer.place(-1, 4);  // 3 rows of 4 columns: grid rows 3 to 5
  // Every shown cell is drawn again at its new place; the cursor waits on the top row.
  EXPECT_EQ(d.render(1, 1), "\\e[1;1H\\e[0m    \\e[2;1Hshow\\e[3;1H    \\e[1;1H");
}

TEST(TerminalRenderer, RedrawsFromAKnownPlaceAfterInvalidate) {
  Drawn d;
  put(d.grid, 1, 1, "A", 0x70);
  d.render(1, 1);
  // The terminal's cursor and colours may have changed meanwhile (the program was stopped).
  d.renderer.invalidate();
  const std::string drawn = d.render(1, 1);
  EXPECT_TRUE(drawn.starts_with("\\e[3;1H\\e[0;7mA\\e[0m ")) << drawn;
}

}  // namespace
}  // namespace dirka
