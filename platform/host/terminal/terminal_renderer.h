#pragma once
// Brings an ANSI terminal up to date with the cell grid. The grid is the bottom part of the
// terminal (from terminal row `top` down), the program runs inline: scrolls of the grid are
// replayed as real scrolls so that finished rows stay in the scrollback, then only the cells that
// differ from what the terminal shows are sent. Each row is sent in its fewest bytes: the cursor
// moves (in the shortest form) only where writing the unchanged cells between would cost more, an
// erase to the end of the line blanks a row's rest, and SGR is sent only where the colours change.
// A terminal narrower than the grid gets each row clipped, never wrapped; one shorter than the
// grid (after a resize) shows the grid's bottom rows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.h"

namespace dirka {

class TerminalRenderer {
public:
  /// `top` is the terminal row of grid row 1, `width` the terminal's columns; `colour` false
  /// draws attributes only as normal, reverse, bold and blink.
  TerminalRenderer(int top, int width, bool colour);

  /// Takes the grid from row `firstKnownRow` down as what the terminal already shows (the rows
  /// above hold text the grid does not know), and clears the grid's damage.
  void adopt(CellGrid& grid, int firstKnownRow = 1);
  /// The bytes that bring the terminal up to date with the grid and put the terminal cursor at
  /// (cursorColumn, cursorRow); clears the grid's damage.
  std::string render(CellGrid& grid, int cursorColumn, int cursorRow);
  /// Forgets what the terminal shows (also where its cursor is and which colours it uses), so
  /// the next render draws every cell.
  void invalidate();
  /// Moves the grid to terminal row `top` (0 or less when the terminal is shorter than the grid)
  /// on a terminal `width` columns wide, and forgets what the terminal shows.
  void place(int top, int width);
  /// The bytes that scroll every row of the terminal holding text (the grid's and any above it)
  /// into the scrollback with line feeds on the bottom row, leaving the terminal blank; the grid
  /// has `rows` rows.
  std::string scrollAway(int rows);
  /// True when the grid cell would be drawn as a default blank (nothing the user can see).
  bool looksBlank(const TextCell& cell) const;
  /// The bytes that leave the cursor at column 1 of the row after grid row `lastRow` (scrolling
  /// when that is the bottom row) with colours reset; the grid has `rows` rows.
  std::string leave(int lastRow, int rows);

private:
  struct Shown {
    uint8_t glyph;  // 0: unknown, never drawn as such
    uint8_t look;   // the lowest attribute drawn with the same SGR
    bool operator==(const Shown&) const = default;
  };
  // The terminal's cursor in terminal rows and columns (column 0: not known). After a character in
  // the last column the cursor waits there to wrap: only a carriage return or an absolute move may
  // follow, as the next character would go to the next line.
  struct Cursor {
    int column = 0;
    int row = 0;
    bool pendingWrap = false;
  };
  struct RowCells;
  struct Step;
  struct Passed;
  Shown shownFor(const TextCell& cell) const;
  /// For a grid of another number of rows than the last: every cell unknown; true then.
  bool forgetOtherRows(int rows);
  Shown blank() const { return Shown{' ', look_[0x07]}; }
  int terminalRow(int row) const;
  bool visible(int row) const { return top_ + row - 1 >= 1; }
  void replayScrolls(std::string& out, int scrolls, int rows);
  std::string moveBytes(int column, int row) const;
  void moveTo(std::string& out, int column, int row);
  std::string_view sgrBytes(int from, uint8_t to) const;
  void useLook(std::string& out, uint8_t look);
  RowCells rowCells(const CellGrid& grid, int y, int first, int last) const;
  std::vector<Passed> cheapestPath(const RowCells& row, int onTerminal) const;
  void drawRow(std::string& out, const CellGrid& grid, int y);

  int top_;
  int width_;          // the columns drawn: the terminal's, at most the grid's
  int terminalWidth_;  // the terminal's columns
  std::array<std::string, 256> sgr_;
  std::array<uint8_t, 256> look_{};
  std::array<std::string, 256> utf8_;
  std::array<int, CellGrid::Columns + 1> forwardSize_{};
  std::vector<Shown> shown_;
  // Per grid row: the terminal's columns past the grid's are blank, so that an erase to the end
  // of the line changes nothing there.
  std::vector<bool> tailBlank_;
  bool redrawAll_ = false;
  int currentLook_ = -1;  // unknown
  Cursor cursor_;
};

}  // namespace dirka
