#pragma once
// The setup and alarm menus that edit the settings block and write it back into the executable.

namespace dirka {

void runSetupMenu();
void runAlarmMenu();

}  // namespace dirka
