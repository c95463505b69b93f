#pragma once
// The screen colours of a run: taken from the console at start-up and again after a menu.

#include <cstdint>

namespace dirka {

struct Colours {
  uint8_t foreground = 7;
  uint8_t background = 0;
  uint8_t directoryColour = 8;
};

/// Takes the prompt's colour from the row above the cursor as the console's attribute (a
/// monochrome adapter keeps only normal or reverse video) and returns the colours, with the
/// directory colour at the offset from the background (0: the foreground).
Colours takeScreenColours(bool colourAdapter, uint8_t directoryColourOffset);

}  // namespace dirka
