#pragma once
// How a PC text attribute is drawn on an ANSI terminal. The screen's own colours (light grey on
// black) become the terminal's default colours and reverse video, so the output suits light and
// dark themes alike.

#include <cstdint>
#include <string>

#include "platform/cell_grid.h"

namespace dirka {

/// True when the foreground equals the background colour: the PC shows such a cell as blank.
bool attributeInvisible(uint8_t attribute);

/// The character a cell shows: a blank for an invisible cell and for code 0, else its own.
uint8_t shownGlyph(const TextCell& cell);

/// The complete SGR sequence (starting from a reset) that draws `attribute`. With `colour` false
/// only normal, reverse, bold and blink are used.
std::string sgrForAttribute(uint8_t attribute, bool colour);

/// True when the terminal named by TERM can show colours.
bool terminalHasColours(const char* term);

}  // namespace dirka
