#pragma once
// The setup and alarm menus that edit the settings block and write it back into the executable.
// The run takes its working settings from the block again afterwards.

#include <string_view>

#include "screen/colours.h"
#include "screen/text_screen.h"

namespace dirka {

/// What the menus draw with, and the program whose settings they save.
struct MenuFacts {
  Colours colours;
  ScreenFacts screen;
  std::string_view programName;
};

void runSetupMenu(const MenuFacts& facts);
void runAlarmMenu(const MenuFacts& facts);

}  // namespace dirka
