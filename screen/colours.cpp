#include "screen/colours.h"

#include "platform/platform.h"

namespace dirka {

namespace {

// Reads the colour of the cell at column 2 of the row above the cursor (the prompt's colour at
// start-up) and puts the cursor back at column 1 of its row.
uint8_t readScreenColour() {
  Console& c = console();
  c.moveCursor(2, c.cursorRow() - 1);
  const uint8_t attribute = c.attributeAtCursor();
  c.moveCursor(1, c.cursorRow() + 1);
  return attribute;
}

void splitConsoleColours(Colours& colours) {
  const uint8_t attribute = console().attribute();
  colours.background = (attribute >> 4) & 7;
  colours.foreground = attribute & 0x0F;
}

}  // namespace

Colours takeScreenColours(bool colourAdapter, uint8_t directoryColourOffset) {
  Console& c = console();
  Colours colours;
  c.setAttribute(readScreenColour() & 0x7F);
  splitConsoleColours(colours);
  if (!colourAdapter) {
    const uint8_t f = c.attribute() & 0x0F;
    if (f >= 1 && f <= 7) {
      c.setAttribute(0x07);
    } else if (f != 8) {
      c.setAttribute(0x70);
    }
    splitConsoleColours(colours);
  }
  colours.directoryColour = directoryColourOffset == 0
                                ? colours.foreground
                                : static_cast<uint8_t>(colours.background + directoryColourOffset);
  if (!colourAdapter) {
    c.setAttribute(c.attribute() & 0x77);
    splitConsoleColours(colours);
  }
  return colours;
}

}  // namespace dirka
