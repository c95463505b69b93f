/*
 * Moves the cursor and draws text on the grid; wrapping and byte 10 share lineFeed, so both scroll
 * at the bottom row.
 */
#include "platform/console.h"

namespace dirka {

void Console::moveCursor(int column, int row) {
  if (column < 1 || column > CellGrid::Columns || row < 1 || row > grid_.rows()) return;
  column_ = column;
  row_ = row;
}

void Console::lineFeed() {
  if (row_ < grid_.rows()) {
    ++row_;
    return;
  }
  // Must come before scrollUp, which overwrites row 1.
  rowScrollingOff(1);
  grid_.scrollUp(TextCell{' ', attribute_});
}

void Console::writeText(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    switch (code) {
      case 13:
        column_ = 1;
        break;
      case 10:
        lineFeed();
        break;
      case 8:
        if (column_ > 1) --column_;
        break;
      default:
        grid_.set(column_, row_, TextCell{code, attribute_});
        if (column_ < CellGrid::Columns) {
          ++column_;
        } else {
          // The wrap happens at once, so a line end written after a character in column 80 leaves
          // an empty row.
          column_ = 1;
          lineFeed();
        }
    }
  }
}

void Console::clearScreen() {
  clearingScreen();
  for (int y = 1; y <= grid_.rows(); ++y) grid_.fillRow(y, TextCell{' ', attribute_});
  column_ = 1;
  row_ = 1;
}

void Console::clearToEndOfRow() {
  // Writing to the grid directly keeps the cursor in place and cannot scroll at column 80.
  for (int x = column_; x <= CellGrid::Columns; ++x) grid_.set(x, row_, TextCell{' ', attribute_});
}

}  // namespace dirka
