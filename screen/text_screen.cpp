/*
 * Draws text, fills, frames and inverted fields by setting cells in the console's grid, and reads
 * keys and sounds tones through the same console. Positions count from 1 and pass through
 * linearIndex. Titles go through centreText to writeAt, which also moves the cursor; the fills,
 * the frame and invertField leave it where it is.
 */
#include "screen/text_screen.h"

#include "platform/platform.h"

namespace dirka {

namespace {
int linearIndex(int x, int y) { return (y - 1) * CellGrid::Columns + (x - 1); }
}  // namespace

ScreenFacts detectVideo() {
  ScreenFacts facts;
  // Video mode 7 is the monochrome text mode.
  facts.colourAdapter = bios().videoMode() != 7;
  const uint8_t rows = bios().rowsByte();
  // A row byte outside 5 to 76 is replaced by 24, which gives a page length of 20.
  facts.lastRow = (rows > 76 || rows < 5) ? 24 : rows;
  facts.pageLength = facts.lastRow - 4;
  return facts;
}

void tone(int hertz, int milliseconds) {
  Console& c = console();
  c.toneOff();
  c.toneOn(hertz);
  c.delay(milliseconds);
  c.toneOff();
}

void beep() { tone(440, 100); }

void writeAt(int x, int y, std::string_view text, uint8_t foreground, uint8_t background) {
  Console& c = console();
  const uint8_t attribute = makeAttribute(foreground, background);
  const int start = linearIndex(x, y);
  for (size_t i = 0; i < text.size(); ++i) {
    c.grid().setLinear(start + static_cast<int>(i), TextCell{static_cast<uint8_t>(text[i]), attribute});
  }
  // Only the column follows the text; the cursor keeps its own row even when y names another.
  c.moveCursor(x + static_cast<int>(text.size()), c.cursorRow());
}

// Length 4 starts at column 39 and length 5 at 38; both end at 42.
int centredColumn(int length) { return (length % 2 == 0) ? 41 - length / 2 : 40 - (length - 1) / 2; }

void centreText(int y, std::string_view text, uint8_t foreground, uint8_t background) {
  writeAt(centredColumn(static_cast<int>(text.size())), y, text, foreground, background);
}

void centreTitle(int y, std::string_view text, const Colours& colours) {
  // The run's colours are swapped for reverse video. The mask drops the bright bit, so foreground
  // 15 becomes background 7.
  centreText(y, text, colours.background, colours.foreground & 7);
}

void fillAcross(int x, int y, int count, uint8_t foreground, uint8_t background, uint8_t character) {
  const TextCell value{character, makeAttribute(foreground, background)};
  const int start = linearIndex(x, y);
  for (int i = 0; i < count; ++i) console().grid().setLinear(start + i, value);
}

Guard fillDown(int x, int y, int count, uint8_t foreground, uint8_t background, uint8_t character,
               int lastRow) {
  // Only the starting cell is checked; the caller keeps the rest of the count on the screen.
  if (x < 1 || y < 1 || y > lastRow) return Guard::OffScreen;
  const TextCell value{character, makeAttribute(foreground, background)};
  for (int i = 0; i < count; ++i) console().grid().setLinear(linearIndex(x, y + i), value);
  return Guard::Passed;
}

Guard drawBox(int left, int top, int right, int bottom, uint8_t foreground, uint8_t background, int lastRow) {
  // A frame that does not fit, or is under three cells wide or high, is left undrawn and still
  // gives Passed. With lastRow 24 the bottom edge may lie on row 25.
  if (left < 1 || right > 80 || top < 1 || bottom > lastRow + 1 || right - left < 2 || bottom - top < 2) {
    return Guard::Passed;
  }
  const uint8_t attribute = makeAttribute(foreground, background);
  CellGrid& grid = console().grid();
  grid.setLinear(linearIndex(left, top), TextCell{201, attribute});
  grid.setLinear(linearIndex(right, top), TextCell{187, attribute});
  grid.setLinear(linearIndex(left, bottom), TextCell{200, attribute});
  grid.setLinear(linearIndex(right, bottom), TextCell{188, attribute});
  for (const int side : {left, right}) {
    if (fillDown(side, top + 1, bottom - top - 1, foreground, background, 186, lastRow) == Guard::OffScreen)
      return Guard::OffScreen;
  }
  fillAcross(left + 1, top, right - left - 1, foreground, background, 205);
  fillAcross(left + 1, bottom, right - left - 1, foreground, background, 205);
  return Guard::Passed;
}

void invertField(int count) {
  Console& c = console();
  const int start = linearIndex(c.cursorColumn(), c.cursorRow());
  const int cells = c.rows() * CellGrid::Columns;
  // A field that runs past the last cell of the grid is cut there.
  for (int i = 0; i < count && start + i < cells; ++i) {
    const int at = start + i;
    TextCell cell = c.grid().cell(at % CellGrid::Columns + 1, at / CellGrid::Columns + 1);
    // Flipping the bit keeps the character and colours, and a second call on the same cells
    // restores them.
    cell.attribute ^= 0x80;
    c.grid().setLinear(at, cell);
  }
}

int readKeyCode() {
  Console& c = console();
  const int first = c.readKey();
  // An extended key arrives as 0 and then its code; the code is returned without the 0.
  return first == 0 ? c.readKey() : first;
}

}  // namespace dirka
