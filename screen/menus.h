#pragma once
// The setup and alarm menus that edit the settings block and write it back into the executable.
// The run takes its working settings from the block again afterwards.

#include "screen/colours.h"
#include "screen/text_screen.h"

namespace dirka {

void runSetupMenu(const Colours& colours, const ScreenFacts& screen);
void runAlarmMenu(const Colours& colours);

}  // namespace dirka
