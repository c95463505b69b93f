#include "platform/host/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_escapes.h"

namespace dirka {
namespace {

void put(CellGrid& grid, int x, int y, std::string_view text, uint8_t attribute = 0x07) {
  for (char c : text) grid.set(x++, y, TextCell{static_cast<uint8_t>(c), attribute});
}

// A grid on the bottom of a terminal, by default 5 rows on a terminal whose row 3 is grid row 1;
// the terminal shows the grid's blank rows from `firstKnownRow` down, the shell's text above them.
struct Drawn {
  CellGrid grid;
  TerminalRenderer renderer;
  explicit Drawn(int rows = 5, int top = 3, int width = 80, bool colour = true, int firstKnownRow = 1)
      : grid(rows), renderer(top, width, colour) {
    for (int y = 1; y < firstKnownRow; ++y) grid.fillRow(y, TextCell{0, 0x07});
    renderer.adopt(grid, firstKnownRow);
  }
  std::string render(int column, int row) { return readableEscapes(renderer.render(grid, column, row)); }
};

TEST(TerminalRenderer, SendsOnlyChangedCellsWithSgrOnChange) {
  Drawn d;
  put(d.grid, 2, 1, "AB");
  put(d.grid, 4, 1, "C", 0x70);
  put(d.grid, 10, 2, "D");
  // The known blank before A costs less than moving past it.
  EXPECT_EQ(d.render(11, 2), "\\e[3H\\e[0m AB\\e[0;7mC\\r\\n\\e[9C\\e[0mD");
  // Nothing changed: only the cursor is checked, and it is already there.
  EXPECT_EQ(d.render(11, 2), "");
  // Rewriting a cell with the same value sends nothing; a new value is sent without a new SGR.
  put(d.grid, 2, 1, "AX");
  EXPECT_EQ(d.render(1, 5), "\\e[3;3HX\\e[7H");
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
  // After the last column the cursor waits to wrap: a carriage return and a move right place it.
  EXPECT_EQ(readableEscapes(renderer.render(grid, 79, 1)), "\\e[H\\e[0m  abcd\\r\\e[5C");
}

TEST(TerminalRenderer, DrawsInvisibleCellsBlank) {
  Drawn d;
  put(d.grid, 1, 1, "NOTICE", 0x11);
  EXPECT_EQ(d.render(7, 1), "\\e[3H\\e[0;44m      ");
}

TEST(TerminalRenderer, RedrawsRowsItDoesNotKnow) {
  CellGrid grid(3);
  TerminalRenderer renderer(1, 80, true);
  grid.fillRow(1, TextCell{0, 0x07});
  renderer.adopt(grid, 2);
  // A blank written over the shell's text is sent; the same blank on a known row is not.
  grid.set(1, 1, TextCell{' ', 0x07});
  grid.set(1, 2, TextCell{' ', 0x07});
  EXPECT_EQ(readableEscapes(renderer.render(grid, 1, 3)), "\\e[H\\e[0m \\r\\n\\n");
}

TEST(TerminalRenderer, WritesCodePage437AsUtf8) {
  Drawn d;
  d.grid.set(1, 1, TextCell{0xC4, 0x07});
  d.grid.set(2, 1, TextCell{0x01, 0x07});
  EXPECT_EQ(d.render(3, 1), "\\e[3H\\e[0m\u2500\u263A");
}

TEST(TerminalRenderer, LeavesTheCursorBelowTheLastUsedRow) {
  Drawn d;
  EXPECT_EQ(readableEscapes(d.renderer.leave(2, 5)), "\\e[0m\\e[5H");
  EXPECT_EQ(readableEscapes(d.renderer.leave(5, 5)), "\\e[0m\\e[7H\\n");
}

// Before a clear the rows holding text go into the scrollback: line feeds on the bottom row,
// as many as the last row with text (the shell's rows above the grid count) is from the top.
TEST(TerminalRenderer, ScrollsTheRowsWithTextIntoTheScrollback) {
  Drawn d;
  put(d.grid, 1, 2, "old");
  d.render(4, 2);
  EXPECT_EQ(readableEscapes(d.renderer.scrollAway(5)), "\\e[7H\\n\\n\\n\\n");
  // The terminal is blank now: the cleared grid needs no cell.
  d.grid.fillRow(2, TextCell{' ', 0x07});
  EXPECT_EQ(d.render(1, 1), "\\e[3H");

  CellGrid grid(3);
  TerminalRenderer renderer(1, 80, true);
  renderer.adopt(grid, 3);
  EXPECT_EQ(readableEscapes(renderer.scrollAway(3)), "\\e[0m\\e[3H\\n\\n") << "the shell's two rows";
  EXPECT_EQ(readableEscapes(renderer.scrollAway(3)), "") << "nothing left to scroll";
}

TEST(TerminalRenderer, ShowsTheBottomRowsOnATerminalShorterThanTheGrid) {
  Drawn d;
  put(d.grid, 1, 1, "hidden");
  put(d.grid, 1, 4, "shown");
  d.renderer.place(-1, 4);  // 3 rows of 4 columns: grid rows 3 to 5
  // Every shown cell is drawn again at its new place (the blank rows erased to the terminal's
  // edge); the cursor waits on the top row.
  EXPECT_EQ(d.render(1, 1), "\\e[H\\e[0m\\e[K\\nshow\\r\\n\\e[K\\e[H");
}

TEST(TerminalRenderer, RedrawsFromAKnownPlaceAfterInvalidate) {
  Drawn d;
  put(d.grid, 1, 1, "A", 0x70);
  d.render(1, 1);
  // The terminal's cursor and colours may have changed meanwhile (the program was stopped).
  d.renderer.invalidate();
  const std::string drawn = d.render(1, 1);
  EXPECT_TRUE(drawn.starts_with("\\e[3H\\e[0;7mA\\e[0m\\e[K")) << drawn;
}

// The cursor takes the shortest way to the next changed cell. Before each case grid row 1
// (terminal row 3) holds "0123456789", the cursor is at (fromColumn, fromRow), the colours plain.
TEST(TerminalRenderer, MovesTheCursorTheShortestWay) {
  struct Case {
    const char* what;
    int fromColumn, fromRow, column, row;
    const char* bytes;
  };
  const Case cases[] = {
      {"the cell at the cursor", 5, 2, 5, 2, "x"},
      {"far right on the row: CUF", 1, 2, 30, 2, "\\e[29Cx"},
      {"two known blanks right: written again", 1, 2, 3, 2, "  x"},
      {"one column left: a backspace", 5, 1, 4, 1, "\\bx"},
      {"far left: a carriage return and CUF", 40, 1, 8, 1, "\\r\\e[7Cx"},
      {"the next row: CR LF", 12, 1, 1, 2, "\\r\\nx"},
      {"the next row from column 1: a line feed alone", 1, 1, 1, 2, "\\nx"},
      {"the next row, known blanks before the cell", 5, 1, 3, 2, "\\r\\n  x"},
      {"four rows down: CUP, shorter than the line feeds", 5, 1, 1, 5, "\\e[7Hx"},
      {"a row up: CUP", 1, 5, 10, 1, "\\e[3;10Hx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn d;
    put(d.grid, 1, 1, "0123456789");
    d.render(c.fromColumn, c.fromRow);
    put(d.grid, c.column, c.row, "x");
    EXPECT_EQ(d.render(c.column + 1, c.row), c.bytes);
  }
}

// Unchanged cells between changed ones are written again where that is shorter than a move, as
// long as their colours need no SGR of their own.
TEST(TerminalRenderer, WritesUnchangedCellsWhereThatIsShorter) {
  Drawn d;
  put(d.grid, 1, 1, "0123456789");
  put(d.grid, 11, 1, "ab", 0x70);
  d.render(1, 1);
  put(d.grid, 2, 1, "A");
  put(d.grid, 6, 1, "B");
  EXPECT_EQ(d.render(7, 1), "\\e[0m0A234B");
  // The reverse-video cells between would need two SGR changes: a move right is shorter.
  put(d.grid, 10, 1, "C");
  put(d.grid, 13, 1, "D");
  EXPECT_EQ(d.render(14, 1), "678C\\e[2CD");
}

TEST(TerminalRenderer, SendsAnSgrOnlyWhereTheColoursChange) {
  Drawn d;
  put(d.grid, 1, 1, "aa");
  put(d.grid, 3, 1, "bb", 0x70);
  put(d.grid, 5, 1, "cc", 0x70);
  put(d.grid, 7, 1, "dd");
  put(d.grid, 1, 2, "ee");
  EXPECT_EQ(d.render(3, 2), "\\e[3H\\e[0maa\\e[0;7mbbcc\\e[0mdd\\r\\nee");
  // The terminal keeps its colours between frames.
  put(d.grid, 3, 2, "f");
  EXPECT_EQ(d.render(4, 2), "f");
  // Attributes drawn alike share their SGR: green and grey are both plain without colours.
  Drawn monochrome(1, 1, 80, false);
  put(monochrome.grid, 1, 1, "ab");
  put(monochrome.grid, 3, 1, "cd", 0x02);
  EXPECT_EQ(monochrome.render(5, 1), "\\e[H\\e[0mabcd");
}

TEST(TerminalRenderer, ErasesTheRestOfARowThatTurnsBlank) {
  Drawn d;
  put(d.grid, 1, 1, "0123456789abcdef");
  put(d.grid, 1, 2, "0123456789", 0x70);
  d.render(1, 3);
  put(d.grid, 5, 1, std::string(76, ' '));
  EXPECT_EQ(d.render(5, 1), "\\e[3;5H\\e[0m\\e[K");
  // Blanks with a cell after them that stays are written; an erase from a coloured run first
  // returns to the default colours.
  put(d.grid, 2, 1, "  ");
  put(d.grid, 1, 2, "XY", 0x70);
  put(d.grid, 3, 2, std::string(78, ' '));
  EXPECT_EQ(d.render(1, 3), "\\r0  \\r\\n\\e[0;7mXY\\e[0m\\e[K\\r\\n");
}

// An erase to the end of the line also blanks what lies beyond it: never over cells of the shell's
// text that the grid has not replaced, nor on a wider terminal whose columns past the grid may
// hold text (after a redraw of a window whose contents are unknown).
TEST(TerminalRenderer, ErasesNothingItDoesNotOwn) {
  Drawn below(2, 1, 80, true, 2);
  put(below.grid, 1, 1, "x    ");
  EXPECT_EQ(below.render(1, 2), "\\e[H\\e[0mx    \\r\\n");

  Drawn wide(1, 1, 100);
  put(wide.grid, 1, 1, "abcdef");
  wide.render(1, 1);
  put(wide.grid, 1, 1, "      ");
  EXPECT_EQ(wide.render(1, 1), "\\e[K") << "the row's rest is known blank";
  wide.renderer.invalidate();
  put(wide.grid, 1, 1, "c");
  EXPECT_EQ(wide.render(1, 1), "\\e[H\\e[0mc" + std::string(79, ' ') + "\\r");
}

// A character in the terminal's last column leaves the cursor waiting to wrap; the next character
// would go to the next row, so the cursor is placed again first.
TEST(TerminalRenderer, PlacesTheCursorAgainAfterTheLastColumn) {
  Drawn d;
  put(d.grid, 80, 1, "x");
  put(d.grid, 1, 2, "y");
  EXPECT_EQ(d.render(80, 1), "\\e[3;80H\\e[0mx\\r\\ny\\e[3;80H");
  put(d.grid, 80, 1, "z");
  EXPECT_EQ(d.render(80, 1), "z\\r\\e[79C");
  // On a wider terminal column 80 is not the last: the cursor moves on to column 81.
  Drawn wide(1, 1, 100);
  put(wide.grid, 80, 1, "x");
  EXPECT_EQ(wide.render(80, 1), "\\e[1;80H\\e[0mx\\b");
}

}  // namespace
}  // namespace dirka
