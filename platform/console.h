#pragma once
// The console: text output with one cursor and a current attribute on the cell grid, key input,
// the speaker and a delay. The grid logic is shared; keys, sound, timing and how the grid reaches
// the user belong to each implementation.

#include <cstdint>
#include <string_view>

#include "platform/cell_grid.h"

namespace dirka {

class Console {
public:
  explicit Console(int rows = 25) : grid_(rows) {}
  virtual ~Console() = default;

  CellGrid& grid() { return grid_; }
  const CellGrid& grid() const { return grid_; }
  int rows() const { return grid_.rows(); }

  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  /// A position outside the screen is ignored.
  void moveCursor(int column, int row);

  uint8_t attribute() const { return attribute_; }
  void setAttribute(uint8_t attribute) { attribute_ = attribute; }
  uint8_t attributeAtCursor() const { return grid_.cell(column_, row_).attribute; }

  /// Writes at the cursor in the current attribute: 13 returns to column 1, 10 moves down (scrolling
  /// at the bottom row), 8 moves left unless in column 1; other bytes are drawn, wrapping after column 80.
  void writeText(std::string_view text);
  void clearScreen();
  void clearToEndOfRow();

  /// Waits for one key; a key without a character code gives 0 and, on the next call, its second code.
  virtual int readKey() = 0;
  /// True once a key read found the input at its end (or that there is no input to read): that
  /// read and every later one answered Enter (13) although no key came.
  virtual bool inputEnded() const = 0;
  /// True once a key read returned a key that came from the input.
  virtual bool inputGaveKeys() const = 0;
  virtual void toneOn(int hertz) = 0;
  virtual void toneOff() = 0;
  virtual void delay(int milliseconds) = 0;
  /// Brings the user's view up to date with the grid.
  virtual void flush() {}

protected:
  /// Called with the top row just before it scrolls off the screen.
  virtual void rowScrollingOff(int /*row*/) {}
  /// Called just before the screen is cleared, while the grid still holds the old contents.
  virtual void clearingScreen() {}

private:
  void lineFeed();

  CellGrid grid_;
  int column_ = 1;
  int row_ = 1;
  uint8_t attribute_ = 0x07;
};

}  // namespace dirka
