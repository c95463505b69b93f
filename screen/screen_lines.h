#pragma once
// Lines written on the screen through the console, the screen's closing rule, and the page prompt.

#include <string_view>

#include "screen/colours.h"

namespace dirka {

void endScreenLine();
void writeScreenLine(std::string_view text);
/// Leaves the cursor in column 80 of the rule's row, where the column layouts draw their joins.
void writeScreenRule();
/// Shows the page prompt, waits for a key, erases the prompt; true for Esc.
bool pauseForKey(const Colours& colours);

}  // namespace dirka
