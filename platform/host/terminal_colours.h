#pragma once
// How a PC text attribute is drawn on an ANSI terminal. The screen's own colours (light grey on
// black) become the terminal's default colours and reverse video, so the output suits light and
// dark themes alike.

#include <cstdint>
#include <string>

namespace dirka {

/// True when the foreground equals the background colour: the PC shows such a cell as blank.
bool attributeInvisible(uint8_t attribute);

/// The complete SGR sequence (starting from a reset) that draws `attribute`. With `colour` false
/// only normal, reverse, bold and blink are used.
std::string sgrForAttribute(uint8_t attribute, bool colour);

/// True when the terminal named by TERM can show colours.
bool terminalHasColours(const char* term);

}  // namespace dirka
